// One physics step and the transform traffic around it. The bookkeeping follows what moved: a
// stamp compare per body and static collider before the step, write-back only for dynamic
// bodies that are awake (or just fell asleep).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm {

using namespace physics;

namespace {
// Bullet clamps each wheel's spring to this; ours are sized by the spring rate instead.
constexpr float kMaxSuspensionForce = 1e6f;
}  // namespace

void PhysicsWorld::step(double dt) {
  const float h = static_cast<float>(dt);
  if (!(h > 0)) return;
  lastDt_ = h;
  ++steps_;
  flushPending();
  readTransforms();
  for (Rigidbody* rb : bodies_) {
    if (rb->vehicle_) driveWheels(*rb, h);
  }
  clearTriggerManifolds();
  world_->stepSimulation(h, 0, h);
  writeTransforms();
  gatherTouches();
  diffTouches();
  deliverEvents();
}

void PhysicsWorld::syncTransforms() {
  flushPending();
  readTransforms();
}

void PhysicsWorld::readTransforms() {
  std::vector<Collider*> rescaled;
  for (Collider* c : statics_) {
    GameObject& g = c->gameObject();
    uint64_t stamp = g.transformStamp();
    if (stamp == c->syncedStamp_) continue;
    c->syncedStamp_ = stamp;
    Vec3 scale = lossyScale(g);
    if (!(scale == c->builtScale_)) {
      rescaled.push_back(c);
      continue;
    }
    c->object_->setWorldTransform(colliderFrame(*c, g, scale));
    world_->updateSingleAabb(c->object_.get());
  }
  for (Collider* c : rescaled) {
    removeStatic(*c);
    buildStatic(*c);
  }
  for (Rigidbody* rb : bodies_) {
    if (!rb->body_) continue;
    if (rb->hasChildColliders_ && childCollidersMoved(*rb)) {
      buildBody(*rb);
      continue;
    }
    GameObject& g = rb->gameObject();
    uint64_t stamp = g.transformStamp();
    if (stamp == rb->syncedStamp_) continue;
    placeBody(*rb, poseOf(g));
    rb->syncedStamp_ = stamp;
  }
}

// Game code moved the body's object: a teleport that keeps the velocity of a dynamic body.
void PhysicsWorld::placeBody(Rigidbody& rb, const btTransform& objectPose) {
  btRigidBody& b = *rb.body_;
  const btTransform bodyPose = objectPose * rb.offset_;
  b.setWorldTransform(bodyPose);
  b.setInterpolationWorldTransform(bodyPose);
  if (rb.dynamic()) {
    b.activate(true);
    rb.wasActive_ = true;
  }
  world_->updateSingleAabb(&b);
  moveSensors(rb);
}

void PhysicsWorld::moveSensors(Rigidbody& rb) {
  const btTransform& bodyPose = rb.body_->getWorldTransform();
  for (Collider* c : rb.triggers_) {
    if (!c->object_) continue;
    c->object_->setWorldTransform(bodyPose * c->sensorOffset_);
    world_->updateSingleAabb(c->object_.get());
  }
}

// A collider below the body that game code moved against the body (an animated limb).
bool PhysicsWorld::childCollidersMoved(Rigidbody& rb) const {
  const GameObject& self = rb.gameObject();
  bool haveLocal = false;
  btTransform toLocal;
  auto moved = [&](const Collider* c) {
    const GameObject& g = c->gameObject();
    if (&g == &self || g.transformStamp() <= rb.syncedStamp_) return false;
    if (!haveLocal) {
      toLocal = poseOf(self).inverse();
      haveLocal = true;
    }
    return !samePose(toLocal * colliderFrame(*c, g, c->builtScale_), c->inBody_);
  };
  return std::any_of(rb.solids_.begin(), rb.solids_.end(), moved) ||
         std::any_of(rb.triggers_.begin(), rb.triggers_.end(), moved);
}

void PhysicsWorld::writeTransforms() {
  for (Rigidbody* rb : bodies_) {
    if (rb->kinematic_ || !rb->body_) continue;
    const bool active = rb->body_->isActive();
    if (!active && !rb->wasActive_) continue;
    rb->wasActive_ = active;
    const btTransform& bodyPose = rb->body_->getWorldTransform();
    // The offset is a pure translation (see buildBody).
    GameObject& g = rb->gameObject();
    const Vec3 position = toVec(bodyPose(-rb->offset_.getOrigin()));
    const Quat rotation = toQuat(bodyPose.getRotation());
    // As setPosition and setRotation would, with the parent looked up and posed once.
    if (const GameObject* parent = g.parent().get()) {
      const GameObject::Pose pp = parent->worldPose();
      g.setLocalPosition(pp.inverseTransformPoint(position));
      g.setLocalRotation(pp.rotation.conjugate() * rotation);
    } else {
      g.setLocalPosition(position);
      g.setLocalRotation(rotation);
    }
    rb->syncedStamp_ = g.transformStamp();
    if (!rb->triggers_.empty()) moveSensors(*rb);
  }
}

void PhysicsWorld::driveWheels(Rigidbody& rb, float dt) {
  Vehicle& v = *rb.vehicle_;
  const float mass = std::max(rb.mass_, 1e-3f);
  bool wake = false;
  for (size_t i = 0; i < rb.wheels_.size(); ++i) {
    WheelCollider& w = *rb.wheels_[i];
    btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
    const float radius = std::max(w.radius, 0.01f);
    info.m_wheelsRadius = radius;
    info.m_suspensionRestLength1 = std::max(w.suspensionDistance, 0.0f);
    info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
    // Bullet scales spring and damper by the chassis mass.
    info.m_suspensionStiffness = w.spring / mass;
    info.m_wheelsDampingCompression = w.damper / mass;
    info.m_wheelsDampingRelaxation = w.damper / mass;
    info.m_frictionSlip = w.friction;
    info.m_maxSuspensionForce = kMaxSuspensionForce;
    // Bullet's brake is the most rolling-friction impulse per step.
    const float brake = std::max(w.brakeTorque, 0.0f) / radius * dt;
    const float drive = brake > 0 ? 0.0f : w.motorTorque / radius;
    const float steer = w.steerAngle * std::numbers::pi_v<float> / 180.0f;
    wake |= drive != 0 || steer != info.m_steering;
    info.m_engineForce = drive;
    info.m_brake = brake;
    info.m_steering = steer;
    w.spinBefore_ = info.m_rotation;
  }
  if (wake) rb.body_->activate(true);
}

// Just before the solver: velocities with gravity applied but no contact response yet, and the
// swept contacts of fast bodies, which slow them a step before they touch.
void PhysicsWorld::captureApproach(const btAlignedObjectArray<btRigidBody*>& bodies,
                                   const btAlignedObjectArray<btPersistentManifold*>& predictive) {
  lastImpacts_.swap(impacts_);
  impacts_.clear();
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody* b = bodies[i];
    if (!b->isActive()) continue;
    const Proxy* p = proxyOf(b);
    if (!p || !p->body) continue;
    Rigidbody& rb = *p->body;
    rb.approachLinear_ = b->getLinearVelocity();
    rb.approachAngular_ = b->getAngularVelocity();
    rb.approachStep_ = steps_;
  }
  for (int i = 0; i < predictive.size(); ++i) {
    const btPersistentManifold* m = predictive[i];
    if (m->getNumContacts() == 0) continue;
    Impact im{m->getBody0(), m->getBody1(), {0, 0, 0}};
    // A body swept again the next step has already been slowed: keep the first approach.
    auto earlier = std::find_if(lastImpacts_.begin(), lastImpacts_.end(),
                                [&](const Impact& o) { return o.a == im.a && o.b == im.b; });
    if (earlier != lastImpacts_.end()) {
      im.relativeVelocity = earlier->relativeVelocity;
    } else {
      const btVector3& at = m->getContactPoint(0).getPositionWorldOnB();
      im.relativeVelocity = approachVelocityAt(im.a, at) - approachVelocityAt(im.b, at);
    }
    impacts_.push_back(im);
  }
}

btVector3 PhysicsWorld::approachVelocityAt(const btCollisionObject* o, const btVector3& point) const {
  const Proxy* p = proxyOf(o);
  if (!p || !p->body || !p->body->body_ || p->body->approachStep_ != steps_) return {0, 0, 0};
  const Rigidbody& rb = *p->body;
  const btVector3 arm = point - rb.body_->getCenterOfMassPosition();
  return rb.approachLinear_ + rb.approachAngular_.cross(arm);
}

}  // namespace pm
