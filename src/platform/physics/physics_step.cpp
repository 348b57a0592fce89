// One physics step and the transform traffic around it. The bookkeeping follows what moved: a
// stamp compare per body and static collider before the step, write-back only for dynamic
// bodies that are awake (or just fell asleep).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/dynamics_world.h"
#include "platform/physics/simulation.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm::physics {

namespace {
// Bullet clamps each wheel's spring to this; ours are sized by the spring rate instead.
constexpr float kMaxSuspensionForce = 1e6f;
}  // namespace

void Simulation::step(float h) {
  if (!(h > 0)) return;
  lastDt_ = h;
  ++steps_;
  flushPending();
  readTransforms();
  for (BodyRecord* rb : bodies_) {
    if (rb->vehicle) driveWheels(*rb, h);
  }
  clearTriggerManifolds();
  world_->stepSimulation(h, 0, h);
  writeTransforms();
  gatherTouches();
  diffTouches();
  deliverEvents();
}

void Simulation::syncTransforms() {
  flushPending();
  readTransforms();
}

void Simulation::readTransforms() {
  std::vector<ColliderRecord*> rescaled;
  for (ColliderRecord* c : statics_) {
    GameObject& g = c->object();
    uint64_t stamp = g.transformStamp();
    if (stamp == c->syncedStamp) continue;
    c->syncedStamp = stamp;
    Vec3 scale = lossyScale(g);
    if (!(scale == c->builtScale)) {
      rescaled.push_back(c);
      continue;
    }
    c->bullet->setWorldTransform(colliderFrame(*c->component, g, scale));
    world_->updateSingleAabb(c->bullet.get());
  }
  for (ColliderRecord* c : rescaled) {
    removeStatic(*c);
    buildStatic(*c);
  }
  for (BodyRecord* rb : bodies_) {
    if (!rb->body) continue;
    if (rb->hasChildColliders && childCollidersMoved(*rb)) {
      buildBody(*rb);
      continue;
    }
    GameObject& g = rb->object();
    uint64_t stamp = g.transformStamp();
    if (stamp == rb->syncedStamp) continue;
    placeBody(*rb, poseOf(g));
    rb->syncedStamp = stamp;
  }
}

// Game code moved the body's object: a teleport that keeps the velocity of a dynamic body.
void Simulation::placeBody(BodyRecord& rb, const btTransform& objectPose) {
  btRigidBody& b = *rb.body;
  const btTransform bodyPose = objectPose * rb.offset;
  b.setWorldTransform(bodyPose);
  b.setInterpolationWorldTransform(bodyPose);
  if (rb.dynamic()) {
    b.activate(true);
    rb.wasActive = true;
  }
  world_->updateSingleAabb(&b);
  moveSensors(rb);
}

void Simulation::moveSensors(BodyRecord& rb) {
  const btTransform& bodyPose = rb.body->getWorldTransform();
  for (ColliderRecord* c : rb.triggers) {
    if (!c->bullet) continue;
    c->bullet->setWorldTransform(bodyPose * c->sensorOffset);
    world_->updateSingleAabb(c->bullet.get());
  }
}

// A collider below the body that game code moved against the body (an animated limb).
bool Simulation::childCollidersMoved(BodyRecord& rb) const {
  const GameObject& self = rb.object();
  bool haveLocal = false;
  btTransform toLocal;
  auto moved = [&](const ColliderRecord* c) {
    const GameObject& g = c->object();
    if (&g == &self || g.transformStamp() <= rb.syncedStamp) return false;
    if (!haveLocal) {
      toLocal = poseOf(self).inverse();
      haveLocal = true;
    }
    return !samePose(toLocal * colliderFrame(*c->component, g, c->builtScale), c->inBody);
  };
  return std::any_of(rb.solids.begin(), rb.solids.end(), moved) ||
         std::any_of(rb.triggers.begin(), rb.triggers.end(), moved);
}

void Simulation::writeTransforms() {
  for (BodyRecord* rb : bodies_) {
    if (rb->component->isKinematic() || !rb->body) continue;
    const bool active = rb->body->isActive();
    if (!active && !rb->wasActive) continue;
    rb->wasActive = active;
    const btTransform& bodyPose = rb->body->getWorldTransform();
    // The offset is a pure translation (see buildBody).
    GameObject& g = rb->object();
    const Vec3 position = toVec(bodyPose(-rb->offset.getOrigin()));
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
    rb->syncedStamp = g.transformStamp();
    if (!rb->triggers.empty()) moveSensors(*rb);
  }
}

void Simulation::driveWheels(BodyRecord& rb, float dt) {
  Vehicle& v = *rb.vehicle;
  const float mass = std::max(rb.component->mass(), 1e-3f);
  bool wake = false;
  for (size_t i = 0; i < rb.wheels.size(); ++i) {
    WheelRecord& record = *rb.wheels[i];
    const WheelCollider& w = *record.component;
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
    record.spinBefore = info.m_rotation;
  }
  if (wake) rb.body->activate(true);
}

// Just before the solver: velocities with gravity applied but no contact response yet, and the
// swept contacts of fast bodies, which slow them a step before they touch.
void Simulation::captureApproach(const btAlignedObjectArray<btRigidBody*>& bodies,
                                 const btAlignedObjectArray<btPersistentManifold*>& predictive) {
  lastImpacts_.swap(impacts_);
  impacts_.clear();
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody* b = bodies[i];
    if (!b->isActive()) continue;
    const Proxy* p = proxyOf(b);
    if (!p || !p->body) continue;
    BodyRecord& rb = *p->body;
    rb.approachLinear = b->getLinearVelocity();
    rb.approachAngular = b->getAngularVelocity();
    rb.approachStep = steps_;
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

btVector3 Simulation::approachVelocityAt(const btCollisionObject* o, const btVector3& point) const {
  const Proxy* p = proxyOf(o);
  if (!p || !p->body || !p->body->body || p->body->approachStep != steps_) return {0, 0, 0};
  const BodyRecord& rb = *p->body;
  const btVector3 arm = point - rb.body->getCenterOfMassPosition();
  return rb.approachLinear + rb.approachAngular.cross(arm);
}

}  // namespace pm::physics
