#include "platform/minimap/minimap.h"

#include "platform/engine/engine.h"

#include <cmath>

namespace pm {

PM_DEFINE_COMPONENT(Minimap, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(Compass, ::pm::Component, [](auto&) {})

float Compass::heading() const {
  GameObject* t = target.get();
  if (!t) return 0;
  Vec3 f = t->forward();
  float deg = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  return deg < 0 ? deg + 360 : deg;
}

}  // namespace pm
