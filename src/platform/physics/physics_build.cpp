// The Bullet objects of static colliders, bodies (with their sensors and vehicles).
#include <algorithm>
#include <cmath>

#include "platform/physics/dynamics_world.h"
#include "platform/physics/simulation.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm::physics {

namespace {
// The sign of w is dropped because q and -q are the same rotation. Since |w| is the cosine of half
// the angle, the tolerance lets through turns of up to about 0.16 degrees.
bool identityRotation(const btQuaternion& q) {
  return std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f;
}
}  // namespace

void Simulation::removeObject(btCollisionObject* o) {
  world_->removeCollisionObject(o);
  // Noted impacts name Bullet objects by address, which a new object may reuse.
  auto involves = [o](const Impact& im) { return im.a == o || im.b == o; };
  // Both lists are purged because approachVelocity searches this step's impacts and the previous
  // step's.
  std::erase_if(impacts_, involves);
  std::erase_if(lastImpacts_, involves);
}

// Expects a record that is not in statics_; to rebuild one, readTransforms calls removeStatic
// first.
void Simulation::buildStatic(ColliderRecord& c) {
  GameObject& g = c.object();
  const Collider& comp = *c.component;
  const bool trigger = comp.isTrigger();
  Vec3 scale = lossyScale(g);
  ColliderShape shape = comp.shape();
  // A plane is solid everywhere below its surface, so as a trigger it would report whatever is
  // down there; a trigger keeps its finite box.
  shape.plane = shape.plane && !trigger;
  c.shape = makeShape(shape, scale);
  c.builtScale = scale;
  // The null body marks the collider as static; gatherTouches drops pairs in which neither side
  // has a body.
  c.proxy = {nullptr, &c};
  c.bullet = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.bullet;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c.proxy);
  o.setWorldTransform(colliderFrame(comp, g, scale));
  // The solver ignores the object, but its overlaps still produce the manifolds that gatherTouches
  // reads.
  if (trigger) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Static things never wake anything or get their bounds refreshed unless moved.
  o.setActivationState(ISLAND_SLEEPING);
  world_->addCollisionObject(&o, trigger ? kStaticTrigger : kStaticSolid,
                             trigger ? kMaskStaticTrigger : kMaskStaticSolid);
  c.state = ColliderRecord::State::Static;
  listAdd(statics_, c, c.listIndex);
  c.syncedStamp = g.transformStamp();
}

// Fills the gap with the last record: removing index 1 from A, B, C, D leaves A, D, C, with D's
// listIndex now 1. This reorders statics_, so it must not run inside a loop over that list.
void Simulation::removeStatic(ColliderRecord& c) {
  size_t i = c.listIndex;
  statics_[i] = statics_.back();
  statics_[i]->listIndex = i;
  statics_.pop_back();
  if (c.bullet) removeObject(c.bullet.get());
  c.bullet.reset();
  c.shape.reset();
  c.proxy = {};
}

// Takes the body, its sensors and its vehicle out of the world but keeps rb.body, which buildBody
// reuses. The vehicle goes first, as it points at the body and the raycaster.
void Simulation::removeBodyObjects(BodyRecord& rb) {
  if (rb.vehicle) {
    world_->removeAction(rb.vehicle.get());
    rb.vehicle.reset();
    rb.raycaster.reset();
  }
  // -1 means no Bullet wheel; the indices stay so on a kinematic body, which gets no vehicle.
  for (WheelRecord* w : rb.wheels) w->index = -1;
  for (ColliderRecord* c : rb.triggers) {
    if (c->bullet) removeObject(c->bullet.get());
    c->bullet.reset();
    c->shape.reset();
  }
  if (rb.body && rb.body->isInWorld()) removeObject(rb.body.get());
}

// Builds or rebuilds everything Bullet holds for a body. A live body's velocity is carried over,
// so a rebuild caused by a moved limb does not halt it.
void Simulation::buildBody(BodyRecord& rb) {
  GameObject& obj = rb.object();
  const Rigidbody& settings = *rb.component;
  const bool kinematic = settings.isKinematic();
  btVector3 linear = toBt(rb.velocity), angular = toBt(rb.angularVelocity);
  if (rb.body) {
    linear = rb.body->getLinearVelocity();
    angular = rb.body->getAngularVelocity();
  }
  if (rb.stopDead || kinematic) {
    linear.setZero();
    angular.setZero();
  }
  // The request to stop holds for one build only.
  rb.stopDead = false;
  removeBodyObjects(rb);

  const btTransform pose = poseOf(obj);
  const btTransform toLocal = pose.inverse();
  struct Part {
    btTransform local;
    std::unique_ptr<btCollisionShape> shape;
    float volume;
  };
  std::vector<Part> parts;
  rb.hasChildColliders = false;
  auto place = [&](ColliderRecord& c) {
    GameObject& g = c.object();
    Vec3 scale = lossyScale(g);
    c.builtScale = scale;
    // Relative to the object, not to the centre of mass; childCollidersMoved compares against this
    // same frame.
    c.inBody = toLocal * colliderFrame(*c.component, g, scale);
    rb.hasChildColliders |= &g != &obj;
  };
  for (ColliderRecord* c : rb.solids) {
    place(*c);
    ColliderShape shape = c->component->shape();
    shape.plane = false;  // a body's parts are all solid shapes
    parts.push_back({c->inBody, makeShape(shape, c->builtScale), shapeVolume(shape, c->builtScale)});
  }
  for (ColliderRecord* c : rb.triggers) place(*c);

  // The Bullet body sits at the centre of mass, never rotated against the object, so wheel and
  // forward axes stay the car's. One unrotated collider is used as it is (and can be swept).
  rb.parts.clear();
  rb.shape.reset();
  btTransform offset = btTransform::getIdentity();
  if (parts.size() == 1 && identityRotation(parts[0].local.getRotation())) {
    offset.setOrigin(parts[0].local.getOrigin());
    rb.shape = std::move(parts[0].shape);
    rb.compound = false;
  } else {
    // The centre is weighted by volume: volume 3 at x = 0 and volume 1 at x = 4 put it at x = 1,
    // so the parts end up at -1 and 3. With no volume at all it stays at the object's origin.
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
      // The compound keeps bare pointers to its children; rb.parts owns them and must live as long
      // as the shape.
      rb.parts.push_back(std::move(p.shape));
    }
    rb.shape = std::move(compound);
    rb.compound = true;
  }
  rb.offset = offset;

  // Bullet takes mass 0 as immovable, so a dynamic body never gets less than the small minimum.
  const float mass = kinematic ? 0.0f : std::max(settings.mass(), 1e-3f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !parts.empty()) rb.shape->calculateLocalInertia(mass, inertia);
  if (!rb.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb.shape.get(), inertia);
    rb.body = std::make_unique<btRigidBody>(info);
    rb.proxy = {&rb, nullptr};
    rb.body->setUserPointer(&rb.proxy);
  } else {
    rb.body->setCollisionShape(rb.shape.get());
    rb.body->setMassProps(mass, inertia);
  }
  btRigidBody& b = *rb.body;
  // Bullet marks a body of zero mass as static when its mass is set, so the flags are cleaned only
  // after that.
  int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    // Not flagged static, so Bullet keeps it among the moving bodies.
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setCollisionFlags(flags);
    // Forced, because a plain setActivationState cannot leave DISABLE_DEACTIVATION, which a
    // formerly kinematic body still has.
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0);
  }
  // Without this flag addRigidBody would overwrite the body's own gravity with the world's. The
  // gravity is set after the mass, which Bullet uses to turn it into a force.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(settings.useGravity() && !kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
  const btVector3 factor(settings.freezeRotationX() ? 0.0f : 1.0f, settings.freezeRotationY() ? 0.0f : 1.0f,
                         settings.freezeRotationZ() ? 0.0f : 1.0f);
  b.setAngularFactor(factor);
  b.setFriction(settings.friction());
  const btTransform bodyPose = pose * offset;
  b.setWorldTransform(bodyPose);
  b.setInterpolationWorldTransform(bodyPose);
  // Uses the rotation just set, so it must follow setWorldTransform.
  b.updateInertiaTensor();
  b.setLinearVelocity(linear);
  // Spin about a frozen axis is removed here, since the solver no longer changes it and it would
  // go on forever.
  b.setAngularVelocity(angular * factor);
  b.setInterpolationLinearVelocity(linear);
  b.setInterpolationAngularVelocity(angular * factor);
  if (!rb.compound && !kinematic) {
    // Swept once a step moves it by more than its inner radius: fast and small is what tunnels.
    btVector3 lo, hi;
    rb.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float inner = std::min({half.x(), half.y(), half.z()});
    // A box measuring 0.2 x 1 x 1 has an inner radius of 0.1: it is swept once it moves more than
    // 0.1 in a step, as a sphere of radius 0.08.
    b.setCcdMotionThreshold(inner);
    b.setCcdSweptSphereRadius(inner * 0.8f);
  } else {
    // Zero turns sweeping off; a reused body may still have a threshold from an earlier build.
    b.setCcdMotionThreshold(0);
  }
  world_->addRigidBody(&b, kinematic ? kKinematic : kDynamic, kinematic ? kMaskKinematic : kMaskDynamic);

  for (ColliderRecord* c : rb.triggers) buildSensor(rb, *c, bodyPose);
  if (!rb.wheels.empty() && !kinematic) buildVehicle(rb, pose);
  // Makes writeTransforms write the pose back at least once, even if the body falls asleep in its
  // first step.
  rb.wasActive = true;
  rb.syncedStamp = obj.transformStamp();
}

// Needs the inBody and builtScale set by buildBody's place step, and the final rb.offset.
void Simulation::buildSensor(BodyRecord& rb, ColliderRecord& c, const btTransform& bodyPose) {
  ColliderShape shape = c.component->shape();
  shape.plane = false;
  c.shape = makeShape(shape, c.builtScale);
  // Re-expressed from the object's frame to the centre of mass, so moveSensors can multiply it
  // straight onto the body's pose.
  c.sensorOffset = rb.offset.inverse() * c.inBody;
  c.proxy = {&rb, &c};
  c.bullet = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.bullet;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c.proxy);
  int flags = o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
  // A pair with both sides asleep is not tested again, so a sensor never sleeps.
  o.forceActivationState(DISABLE_DEACTIVATION);
  o.setWorldTransform(bodyPose * c.sensorOffset);
  world_->addCollisionObject(&o, kSensor, kMaskSensor);
}

// Wheels are added in the order of rb.wheels, and driveWheels relies on both sharing the same
// index.
void Simulation::buildVehicle(BodyRecord& rb, const btTransform& objectPose) {
  btRaycastVehicle::btVehicleTuning tuning;
  rb.raycaster = std::make_unique<WheelRaycaster>(*world_, rb);
  rb.vehicle = std::make_unique<Vehicle>(tuning, rb.body.get(), rb.raycaster.get());
  // Right is x, up is y and forward is z.
  rb.vehicle->setCoordinateSystem(0, 1, 2);
  const btTransform toBody = rb.offset.inverse() * objectPose.inverse();
  for (size_t i = 0; i < rb.wheels.size(); ++i) {
    WheelRecord& w = *rb.wheels[i];
    const WheelCollider& settings = *w.component;
    btVector3 hardPoint = toBody * toBt(w.object().position());
    float rest = std::max(settings.suspensionDistance, 0.0f);
    // The suspension points down and the axle along -x; a wheel ahead of the centre of mass counts
    // as a front wheel.
    btWheelInfo& info = rb.vehicle->addWheel(hardPoint, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                             std::max(settings.radius, 0.01f), tuning, hardPoint.z() > 0);
    // Starts fully extended, so updateWheelTransform has a sensible length before the first wheel
    // ray is cast.
    info.m_raycastInfo.m_suspensionLength = rest;
    w.index = static_cast<int>(i);
    w.spinBefore = 0;
    rb.vehicle->updateWheelTransform(static_cast<int>(i), false);
  }
  world_->addAction(rb.vehicle.get());
}

}  // namespace pm::physics
