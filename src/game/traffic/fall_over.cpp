#include "game/traffic/fall_over.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(FallOver, ::pm::Component, [](auto&) {})

void FallOver::Update() {
  if (born_ < 0) born_ = engine().time();
  const float t = static_cast<float>(engine().time() - born_);
  const float u = std::clamp(t / std::max(seconds, 1e-3f), 0.0f, 1.0f);
  fallen_ = u * u;  // a body tipping over gathers speed
  const float side = towards < 0 ? -1.0f : 1.0f;
  // Once down, the limbs settle with a small bounce that dies away.
  const float landed = std::max(t - seconds, 0.0f);
  const float bounce = std::sin(landed * 20) * std::exp(-landed * 7) * (u >= 1 ? 1.0f : 0.0f);
  if (GameObject* f = figure.get()) {
    // About the feet, which slide back so the lying body covers the doll's length.
    f->setLocalRotation(Quat::angleAxis(side * (90 * fallen_ + 4 * bounce), Vec3::right()));
    f->setLocalPosition({0, lyingHeight * fallen_, -side * length * 0.5f * fallen_});
  }
  const float flung[] = {-1, 1};
  for (size_t i = 0; i < arms.size() && i < 2; ++i) {
    if (GameObject* a = arms[i].get()) {
      a->setLocalRotation(Quat::euler(-side * 40 * fallen_, 0, flung[i] * (70 * fallen_ + 10 * bounce)));
    }
  }
  for (size_t i = 0; i < legs.size() && i < 2; ++i) {
    if (GameObject* l = legs[i].get()) {
      l->setLocalRotation(Quat::euler(side * 15 * fallen_ * flung[i], 0, flung[i] * 12 * fallen_));
    }
  }
}

}  // namespace pm
