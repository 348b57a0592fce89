// The Bullet objects of static colliders, bodies (with their sensors and vehicles).
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm {

using namespace physics;

namespace {
bool identityRotation(const btQuaternion& q) {
  return std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f;
}
}  // namespace

void PhysicsWorld::removeObject(btCollisionObject* o) {
  world_->removeCollisionObject(o);
  // Noted impacts name Bullet objects by address, which a new object may reuse.
  auto involves = [o](const Impact& im) { return im.a == o || im.b == o; };
  std::erase_if(impacts_, involves);
  std::erase_if(lastImpacts_, involves);
}

void PhysicsWorld::buildStatic(Collider& c) {
  GameObject& g = c.gameObject();
  Vec3 scale = lossyScale(g);
  c.shape_ = c.makeShape(scale);
  c.builtScale_ = scale;
  c.proxy_ = {nullptr, &c};
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c.proxy_);
  o.setWorldTransform(colliderFrame(c, g, scale));
  if (c.trigger_) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Static things never wake anything or get their bounds refreshed unless moved.
  o.setActivationState(ISLAND_SLEEPING);
  world_->addCollisionObject(&o, c.trigger_ ? kStaticTrigger : kStaticSolid,
                             c.trigger_ ? kMaskStaticTrigger : kMaskStaticSolid);
  c.state_ = Collider::State::Static;
  listAdd(statics_, c, c.listIndex_);
  c.syncedStamp_ = g.transformStamp();
}

void PhysicsWorld::removeStatic(Collider& c) {
  size_t i = c.listIndex_;
  statics_[i] = statics_.back();
  statics_[i]->listIndex_ = i;
  statics_.pop_back();
  if (c.object_) removeObject(c.object_.get());
  c.object_.reset();
  c.shape_.reset();
  c.proxy_ = {};
}

void PhysicsWorld::removeBodyObjects(Rigidbody& rb) {
  if (rb.vehicle_) {
    world_->removeAction(rb.vehicle_.get());
    rb.vehicle_.reset();
    rb.raycaster_.reset();
  }
  for (WheelCollider* w : rb.wheels_) w->index_ = -1;
  for (Collider* c : rb.triggers_) {
    if (c->object_) removeObject(c->object_.get());
    c->object_.reset();
    c->shape_.reset();
  }
  if (rb.body_ && rb.body_->isInWorld()) removeObject(rb.body_.get());
}

void PhysicsWorld::buildBody(Rigidbody& rb) {
  GameObject& obj = rb.gameObject();
  btVector3 linear = toBt(rb.velocity_), angular = toBt(rb.angularVelocity_);
  if (rb.body_) {
    linear = rb.body_->getLinearVelocity();
    angular = rb.body_->getAngularVelocity();
  }
  if (rb.stopDead_ || rb.kinematic_) {
    linear.setZero();
    angular.setZero();
  }
  rb.stopDead_ = false;
  removeBodyObjects(rb);

  const btTransform pose = poseOf(obj);
  const btTransform toLocal = pose.inverse();
  struct Part {
    btTransform local;
    std::unique_ptr<btCollisionShape> shape;
    float volume;
  };
  std::vector<Part> parts;
  rb.hasChildColliders_ = false;
  auto place = [&](Collider& c) {
    GameObject& g = c.gameObject();
    Vec3 scale = lossyScale(g);
    c.builtScale_ = scale;
    c.inBody_ = toLocal * colliderFrame(c, g, scale);
    rb.hasChildColliders_ |= &g != &obj;
  };
  for (Collider* c : rb.solids_) {
    place(*c);
    parts.push_back({c->inBody_, c->makeShape(c->builtScale_), c->volume(c->builtScale_)});
  }
  for (Collider* c : rb.triggers_) place(*c);

  // The Bullet body sits at the centre of mass, never rotated against the object, so wheel and
  // forward axes stay the car's. One unrotated collider is used as it is (and can be swept).
  rb.parts_.clear();
  rb.shape_.reset();
  btTransform offset = btTransform::getIdentity();
  if (parts.size() == 1 && identityRotation(parts[0].local.getRotation())) {
    offset.setOrigin(parts[0].local.getOrigin());
    rb.shape_ = std::move(parts[0].shape);
    rb.compound_ = false;
  } else {
    btVector3 centre(0, 0, 0);
    float total = 0;
    for (const Part& p : parts) {
      centre += p.local.getOrigin() * p.volume;
      total += p.volume;
    }
    if (total > 0) centre /= total;
    offset.setOrigin(centre);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    const btTransform fromCentre = offset.inverse();
    for (Part& p : parts) {
      compound->addChildShape(fromCentre * p.local, p.shape.get());
      rb.parts_.push_back(std::move(p.shape));
    }
    rb.shape_ = std::move(compound);
    rb.compound_ = true;
  }
  rb.offset_ = offset;

  const float mass = rb.kinematic_ ? 0.0f : std::max(rb.mass_, 1e-3f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !parts.empty()) rb.shape_->calculateLocalInertia(mass, inertia);
  if (!rb.body_) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb.shape_.get(), inertia);
    rb.body_ = std::make_unique<btRigidBody>(info);
    rb.proxy_ = {&rb, nullptr};
    rb.body_->setUserPointer(&rb.proxy_);
  } else {
    rb.body_->setCollisionShape(rb.shape_.get());
    rb.body_->setMassProps(mass, inertia);
  }
  btRigidBody& b = *rb.body_;
  int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.kinematic_) {
    // Not flagged static, so Bullet keeps it among the moving bodies.
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setCollisionFlags(flags);
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0);
  }
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(rb.useGravity_ && !rb.kinematic_ ? toBt(gravity_) : btVector3(0, 0, 0));
  const btVector3 factor(rb.freeze_[0] ? 0.0f : 1.0f, rb.freeze_[1] ? 0.0f : 1.0f,
                         rb.freeze_[2] ? 0.0f : 1.0f);
  b.setAngularFactor(factor);
  b.setFriction(rb.friction_);
  const btTransform bodyPose = pose * offset;
  b.setWorldTransform(bodyPose);
  b.setInterpolationWorldTransform(bodyPose);
  b.updateInertiaTensor();
  b.setLinearVelocity(linear);
  b.setAngularVelocity(angular * factor);
  b.setInterpolationLinearVelocity(linear);
  b.setInterpolationAngularVelocity(angular * factor);
  if (!rb.compound_ && !rb.kinematic_) {
    // Swept once a step moves it by more than its inner radius: fast and small is what tunnels.
    btVector3 lo, hi;
    rb.shape_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float inner = std::min({half.x(), half.y(), half.z()});
    b.setCcdMotionThreshold(inner);
    b.setCcdSweptSphereRadius(inner * 0.8f);
  } else {
    b.setCcdMotionThreshold(0);
  }
  world_->addRigidBody(&b, rb.kinematic_ ? kKinematic : kDynamic,
                       rb.kinematic_ ? kMaskKinematic : kMaskDynamic);

  for (Collider* c : rb.triggers_) buildSensor(rb, *c, bodyPose);
  if (!rb.wheels_.empty() && !rb.kinematic_) buildVehicle(rb, pose);
  rb.wasActive_ = true;
  rb.syncedStamp_ = obj.transformStamp();
}

void PhysicsWorld::buildSensor(Rigidbody& rb, Collider& c, const btTransform& bodyPose) {
  c.shape_ = c.makeShape(c.builtScale_);
  c.sensorOffset_ = rb.offset_.inverse() * c.inBody_;
  c.proxy_ = {&rb, &c};
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c.proxy_);
  int flags = o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
  o.forceActivationState(DISABLE_DEACTIVATION);
  o.setWorldTransform(bodyPose * c.sensorOffset_);
  world_->addCollisionObject(&o, kSensor, kMaskSensor);
}

void PhysicsWorld::buildVehicle(Rigidbody& rb, const btTransform& objectPose) {
  btRaycastVehicle::btVehicleTuning tuning;
  rb.raycaster_ = std::make_unique<WheelRaycaster>(*world_, rb);
  rb.vehicle_ = std::make_unique<Vehicle>(tuning, rb.body_.get(), rb.raycaster_.get());
  rb.vehicle_->setCoordinateSystem(0, 1, 2);
  const btTransform toBody = rb.offset_.inverse() * objectPose.inverse();
  for (size_t i = 0; i < rb.wheels_.size(); ++i) {
    WheelCollider& w = *rb.wheels_[i];
    btVector3 hardPoint = toBody * toBt(w.gameObject().position());
    float rest = std::max(w.suspensionDistance, 0.0f);
    btWheelInfo& info = rb.vehicle_->addWheel(hardPoint, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                              std::max(w.radius, 0.01f), tuning, hardPoint.z() > 0);
    info.m_raycastInfo.m_suspensionLength = rest;
    w.index_ = static_cast<int>(i);
    w.spinBefore_ = 0;
    rb.vehicle_->updateWheelTransform(static_cast<int>(i), false);
  }
  world_->addAction(rb.vehicle_.get());
}

}  // namespace pm
