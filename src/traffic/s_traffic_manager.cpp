/*
 * Publishes this object's position and radius as the class-wide zone that traffic cars test
 * themselves against every fixed step.
 */
#include "traffic/s_traffic_manager.h"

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
  // Copied only here, unlike the centre, which follows the object each update; a later change of
  // traffic_Radius doesn't reach the cars.
  radius = traffic_Radius;
}

void S_TrafficManager::Update() { center = gameObject().position(); }

void S_TrafficManager::OnDrawGizmos() {
  DebugDraw& draw = engine().extension<DebugDraw>();
  draw.sphere(center, traffic_Radius, Color{0, 1, 0, 1}, true);
  // Green 40 as the zone was always drawn; the renderer clamps channels to 1.
  draw.sphere(center, traffic_Radius, Color{0, 40, 0, 0.07f}, false);
}

}  // namespace pm
