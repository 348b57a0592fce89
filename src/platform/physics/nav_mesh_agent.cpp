/*
 * Moves an object straight at its destination, one physics step at a time. FixedUpdate() works out
 * the horizontal step, casts a ray down at the new spot for the ground height, and then sets
 * position, yaw and velocity.
 */
#include "platform/physics/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace pm {

PM_DEFINE_COMPONENT(NavMeshAgent, ::pm::Component, [](auto& c) {
  c.op("Stop", &NavMeshAgent::Stop);
  c.op("Resume", &NavMeshAgent::Resume);
})

namespace {
constexpr float kArrived = 1e-3f;
// The ground is looked for from a kerb's height above the feet downwards.
constexpr float kStepUp = 0.5f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Yaw is 0 along +z and grows toward +x, so +x gives 90.
float yawOf(Vec3 dir) {
  return std::atan2(dir.x, dir.z) * kDegrees;
}
}  // namespace

void NavMeshAgent::setDestination(Vec3 d) {
  destination_ = d;
  hasDestination_ = true;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  Vec3 p = gameObject().position();
  return Vec3{destination_.x - p.x, 0, destination_.z - p.z}.length();
}

void NavMeshAgent::FixedUpdate() {
  // Cleared first, so the early returns below report an agent standing still.
  velocity_ = {};
  if (!hasDestination_ || isStopped) return;
  GameObject& g = gameObject();
  const Vec3 from = g.position();
  const Vec3 flat{destination_.x - from.x, 0, destination_.z - from.z};
  const float distance = flat.length();
  const float left = distance - stoppingDistance;
  // With a stoppingDistance of 0 or more, this also keeps `distance` above zero for the division
  // below.
  if (left <= kArrived) return;
  const float dt = static_cast<float>(engine().deltaTime());
  const Vec3 dir = flat / distance;
  // At speed 3.5 and a 0.02 s step this moves 0.07, or just what is left, so it does not
  // overshoot.
  Vec3 to = from + dir * std::min(speed * dt, left);

  RaycastOptions options;
  options.ignore = g.ref();
  const float feet = from.y - baseOffset;
  if (auto ground = engine().extension<PhysicsWorld>().raycast({to.x, feet + kStepUp, to.z}, {0, -1, 0},
                                                               PhysicsWorld::kUnlimited, options)) {
    to.y = ground->point.y + baseOffset;
  }
  g.setPosition(to);

  const float current = yawOf(g.forward());
  // remainder() picks the shorter way round: from 170 to -170 the difference of -340 becomes 20.
  float turn = std::remainder(yawOf(dir) - current, 360.0f);
  if (angularSpeed > 0) turn = std::clamp(turn, -angularSpeed * dt, angularSpeed * dt);
  g.setRotation(Quat::angleAxis(current + turn, Vec3::up()));
  velocity_ = (to - from) / dt;
}

}  // namespace pm
