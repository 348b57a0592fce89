/*
 * Holds a body's settings and passes changes to the PhysicsWorld, which keeps the simulated state
 * under an id. The record is made on the first enable or velocity write; until then settings are
 * only stored here and velocities read as zero. Setters store before they notify, because the
 * world reads the values back from the component.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace pm {

using Setting = PhysicsWorld::BodySetting;

PM_DEFINE_COMPONENT(Rigidbody, ::pm::Component, [](auto&) {})

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->removeBody(id_);
}

PhysicsWorld& Rigidbody::world() {
  if (!world_) {
    world_ = &engine().extension<PhysicsWorld>();
    id_ = world_->addBody(*this);
  }
  return *world_;
}

void Rigidbody::OnEnable() {
  world().setBodyEnabled(id_, true);
}

void Rigidbody::OnDisable() {
  // Without a world there is no record to switch off, and disabling should not create one.
  if (world_) world_->setBodyEnabled(id_, false);
}

void Rigidbody::setMass(float kg) {
  if (kg == mass_) return;
  mass_ = kg;
  if (world_) world_->bodySettingChanged(id_, Setting::Mass);
}

void Rigidbody::setKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  if (world_) world_->bodySettingChanged(id_, Setting::Kinematic);
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (world_) world_->bodySettingChanged(id_, Setting::Gravity);
}

Vec3 Rigidbody::velocity() const {
  return world_ ? world_->bodyVelocity(id_) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
  // Velocity has no field here, so unlike a setting it needs the record at once.
  world().setBodyVelocity(id_, v);
}

Vec3 Rigidbody::angularVelocity() const {
  return world_ ? world_->bodyAngularVelocity(id_) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  world().setBodyAngularVelocity(id_, w);
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
  freeze_[0] = x;
  freeze_[1] = y;
  freeze_[2] = z;
  if (world_) world_->bodySettingChanged(id_, Setting::FreezeRotation);
}

void Rigidbody::setFriction(float f) {
  friction_ = f;
  if (world_) world_->bodySettingChanged(id_, Setting::Friction);
}

bool Rigidbody::isSleeping() const {
  return world_ && world_->bodySleeping(id_);
}

}  // namespace pm
