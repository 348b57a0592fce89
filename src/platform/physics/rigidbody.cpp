#include "platform/physics/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm {

using physics::toBt;
using physics::toVec;

PM_DEFINE_COMPONENT(Rigidbody, ::pm::Component, [](auto&) {})

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->bodyOff(*this);
}

void Rigidbody::OnEnable() {
  world_ = &engine().extension<PhysicsWorld>();
  world_->bodyOn(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->bodyOff(*this);
}

void Rigidbody::changed() {
  if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setMass(float kg) {
  if (kg == mass_) return;
  mass_ = kg;
  changed();
}

void Rigidbody::setKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  stopDead_ = true;
  velocity_ = {};
  angularVelocity_ = {};
  if (body_) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  changed();
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (body_ && dynamic()) {
    body_->setGravity(on && world_ ? toBt(world_->gravity()) : btVector3(0, 0, 0));
    body_->activate(true);
  }
}

Vec3 Rigidbody::velocity() const {
  if (kinematic_) return {};
  return body_ ? toVec(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  if (kinematic_) return;
  velocity_ = v;
  if (body_) {
    body_->setLinearVelocity(toBt(v));
    body_->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (kinematic_) return {};
  return body_ ? toVec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (kinematic_) return;
  angularVelocity_ = w;
  if (body_) {
    body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
    body_->activate(true);
  }
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
  freeze_[0] = x;
  freeze_[1] = y;
  freeze_[2] = z;
  if (!body_) return;
  const btVector3 factor(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f);
  body_->setAngularFactor(factor);
  body_->setAngularVelocity(body_->getAngularVelocity() * factor);
}

void Rigidbody::setFriction(float f) {
  friction_ = f;
  if (body_) body_->setFriction(f);
}

bool Rigidbody::isSleeping() const {
  return body_ && dynamic() && !body_->isActive();
}

}  // namespace pm
