#include "game/traffic/s_traffic_manager.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/debug_draw.h"

namespace pm {

PM_DEFINE_COMPONENT(S_TrafficManager, ::pm::Component, [](auto&) {})

float S_TrafficManager::radius = 100.0f;
Vec3 S_TrafficManager::center{};

void S_TrafficManager::ResetClassState() {
  radius = 100.0f;
  center = {};
}

void S_TrafficManager::Start() {
  center = gameObject().position();
  radius = traffic_Radius;
}

void S_TrafficManager::Update() {
  center = gameObject().position();
}

void S_TrafficManager::OnDrawGizmos() {
  DebugDraw& draw = engine().extension<DebugDraw>();
  const Color green{0, 1, 0, 1};
  draw.sphere(center, traffic_Radius, green, true);
  // The wire sphere also as lines, for views that draw only lines: a circle round each axis.
  constexpr int kSegments = 48;
  for (int axis = 0; axis < 3; ++axis) {
    auto at = [&](int i) {
      const float a = 6.2831855f * static_cast<float>(i) / kSegments;
      const float u = std::cos(a) * traffic_Radius, v = std::sin(a) * traffic_Radius;
      return center + (axis == 0 ? Vec3{0, u, v} : axis == 1 ? Vec3{u, 0, v} : Vec3{u, v, 0});
    };
    for (int i = 0; i < kSegments; ++i) draw.line(at(i), at(i + 1), green);
  }
  // Green 40 as the zone was always drawn; the renderer clamps channels to 1.
  draw.sphere(center, traffic_Radius, Color{0, 40, 0, 0.07f}, false);
}

}  // namespace pm
