#include "kits/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "kits/vehicle/spring_arm.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace pm {

PM_DEFINE_COMPONENT(VehicleCamera, ::pm::Component, [](auto&) {})

namespace {
// A target that moves farther than this in one frame was placed, not driven.
constexpr float kJump = 15;
// How fast the arm reaches out again once a wall has gone, metres per second.
constexpr float kArmOut = 8;

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void VehicleCamera::Update() {
  GameObject* car = target.get();
  if (!car) return;  // nothing to follow yet
  // Real time, so it settles while the game is paused.
  const float dt = std::clamp(static_cast<float>(engine().unscaledDeltaTime()), 0.0f, 0.1f);
  const Vec3 at = car->position();
  const bool snap = followed_ != target || pm::distance(at, last_) > kJump;
  followed_ = target;
  last_ = at;

  Vec3 flat = car->forward();
  flat.y = 0;
  const bool level = flat.length() > 0.3f;  // not standing on its nose or tail
  flat = level ? flat.normalized() : heading_;
  float speed = 0;
  if (Ref<Rigidbody> body = car->getComponent<Rigidbody>()) speed = body->velocity().length();
  const float share = std::clamp(speed / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
  if (snap) {
    heading_ = flat;
    speedShare_ = share;
  } else {
    const float t = 1 - std::exp(-follow * dt);
    const Vec3 h = heading_ + (flat - heading_) * t;
    // Straight behind a car that turned right round: swing by its side, not through it.
    heading_ = h.length() > 0.2f ? h.normalized() : flat;
    speedShare_ += (share - speedShare_) * (1 - std::exp(-2 * dt));
  }

  const Vec3 pivot = at + Vec3::up() * (lookHeight + 0.6f);
  const Vec3 wanted = at - heading_ * lerp(distance, distanceAtSpeed, speedShare_) +
                      Vec3::up() * lerp(height, heightAtSpeed, speedShare_);
  const Vec3 end = springArmEnd(engine().extension<PhysicsWorld>(), pivot, wanted, target, margin);
  const float reach = (end - pivot).length();
  arm_ = snap || reach < arm_ ? reach : std::min(reach, arm_ + kArmOut * dt);
  const Vec3 way = wanted - pivot;
  GameObject& self = gameObject();
  self.setPosition(pivot + (way.length() > 1e-3f ? way.normalized() * arm_ : Vec3{}));
  self.lookAt(at + Vec3::up() * lookHeight);
  if (Ref<Camera> camera = getComponent<Camera>())
    camera->fieldOfView = lerp(fieldOfView, fieldOfViewAtSpeed, speedShare_);
}

}  // namespace pm
