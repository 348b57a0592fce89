/*
 * Passes a collider's changes on to the PhysicsWorld. The first OnEnable registers the collider
 * and keeps its id; later enabling and disabling only switch that record, and the destructor
 * removes it. Setters store the new value before calling shapeChanged(), which does nothing while
 * the collider is unregistered.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(Collider, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(BoxCollider, ::pm::Collider, [](auto&) {})
PM_DEFINE_COMPONENT(SphereCollider, ::pm::Collider, [](auto&) {})
PM_DEFINE_COMPONENT(CapsuleCollider, ::pm::Collider, [](auto&) {})

Collider::~Collider() {
  if (world_) world_->removeCollider(id_);
}

void Collider::OnEnable() {
  // world_ doubles as the registered flag: id_ is set together with it, so the other methods test
  // world_ before using id_.
  if (!world_) {
    world_ = &engine().extension<PhysicsWorld>();
    id_ = world_->addCollider(*this);
  }
  world_->setColliderEnabled(id_, true);
}

void Collider::OnDisable() {
  if (world_) world_->setColliderEnabled(id_, false);
}

void Collider::shapeChanged() {
  if (world_) world_->colliderShapeChanged(id_);
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::setTrigger(bool on) {
  // An unchanged flag causes no rebuild; the size and centre setters notify the world even for an
  // equal value.
  if (on == trigger_) return;
  trigger_ = on;
  shapeChanged();
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
  return world_ ? world_->colliderBody(id_) : Ref<Rigidbody>();
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

void BoxCollider::setGround(bool on) {
  ground_ = on;
  shapeChanged();
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

}  // namespace pm
