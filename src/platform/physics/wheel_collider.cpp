/*
 * Enters a wheel in the engine's PhysicsWorld on first enable, then forwards its state and queries
 * there by id_. Until then world_ is null and each query returns a fallback.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(WheelCollider, ::pm::Component, [](auto&) {})

WheelCollider::~WheelCollider() {
  if (world_) world_->removeWheel(id_);
}

void WheelCollider::OnEnable() {
  if (!world_) {
    world_ = &engine().extension<PhysicsWorld>();
    id_ = world_->addWheel(*this);
  }
  world_->setWheelEnabled(id_, true);
}

void WheelCollider::OnDisable() {
  // The record and id_ are kept, so a later OnEnable skips addWheel; the destructor is what
  // removes the wheel.
  if (world_) world_->setWheelEnabled(id_, false);
}

Ref<Rigidbody> WheelCollider::attachedRigidbody() const {
  return world_ ? world_->wheelBody(id_) : Ref<Rigidbody>();
}

float WheelCollider::rpm() const {
  return world_ ? world_->wheelRpm(id_) : 0;
}

bool WheelCollider::isGrounded() const {
  return world_ && world_->wheelGrounded(id_);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  if (world_ && world_->wheelPose(id_, position, rotation)) return;
  position = gameObject().position();
  rotation = gameObject().rotation();
}

}  // namespace pm
