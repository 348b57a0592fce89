#include "platform/physics/wheel_collider.h"

#include <numbers>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm {

PM_DEFINE_COMPONENT(WheelCollider, ::pm::Component, [](auto&) {})

WheelCollider::~WheelCollider() {
  if (world_) world_->wheelOff(*this);
}

void WheelCollider::OnEnable() {
  world_ = &engine().extension<PhysicsWorld>();
  world_->wheelOn(*this);
}

void WheelCollider::OnDisable() {
  if (world_) world_->wheelOff(*this);
}

Ref<Rigidbody> WheelCollider::attachedRigidbody() const {
  return state_ == State::Attached && body_ ? body_->self<Rigidbody>() : Ref<Rigidbody>();
}

const btWheelInfo* WheelCollider::info() const {
  if (state_ != State::Attached || !body_ || !body_->vehicle_ || index_ < 0) return nullptr;
  return &body_->vehicle_->getWheelInfo(index_);
}

float WheelCollider::rpm() const {
  const btWheelInfo* w = info();
  if (!w) return 0;
  const float turnsPerSecond =
      (w->m_rotation - spinBefore_) / world_->lastDt_ / (2 * std::numbers::pi_v<float>);
  return turnsPerSecond * 60.0f;
}

bool WheelCollider::isGrounded() const {
  const btWheelInfo* w = info();
  return w && w->m_raycastInfo.m_isInContact;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  if (const btWheelInfo* w = info()) {
    position = physics::toVec(w->m_worldTransform.getOrigin());
    rotation = physics::toQuat(w->m_worldTransform.getRotation());
    return;
  }
  position = gameObject().position();
  rotation = gameObject().rotation();
}

}  // namespace pm
