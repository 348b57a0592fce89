// The world's public face: the components' records by id, each call checked against the slot
// table before it reaches the simulation, and the body operations the components forward.
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/physics/simulation.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm {

using namespace physics;

namespace {
// Turns a failed record look-up into a SceneError that names the kind of record, so the callers
// below can use the reference without a null check. The remove calls do not go through it:
// removing by an id that is already stale does nothing.
template <class R>
R& live(R* record, const char* kind) {
  if (!record) throw SceneError(std::string("physics ") + kind + " record is no longer alive");
  return *record;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), sim_(std::make_unique<Simulation>(engine)) {
  // The hook captures this, so the world must stay at one address until the destructor removes the
  // hook. It is added last, when the simulation it steps already exists.
  hook_ = engine_.addHook(Engine::Hook::Physics, [this](double dt) { step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
  // Removed here in the body, while sim_ is still alive, because members are destroyed only after
  // the body has run.
  engine_.removeHook(hook_);
}

Vec3 PhysicsWorld::gravity() const {
  return sim_->gravity();
}
void PhysicsWorld::setGravity(Vec3 g) {
  sim_->setGravity(g);
}
void PhysicsWorld::step(double dt) {
  sim_->step(static_cast<float>(dt));
}
// Picks up moved objects without stepping. A ray cast flushes pending changes but does not read
// transforms, so a ray that must see objects moved since the last step needs this call first.
void PhysicsWorld::syncTransforms() {
  sim_->syncTransforms();
}
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const RaycastOptions& options) {
  return sim_->raycast(origin, direction, maxDistance, options);
}
uint64_t PhysicsWorld::stepCount() const {
  return sim_->stepCount();
}
size_t PhysicsWorld::recordCount() const {
  return sim_->recordCount();
}

// ---- bodies

BodyId PhysicsWorld::addBody(Rigidbody& rb) {
  return sim_->addBody(rb);
}
void PhysicsWorld::removeBody(BodyId id) {
  if (BodyRecord* r = sim_->body(id)) sim_->removeBody(*r);
}
void PhysicsWorld::setBodyEnabled(BodyId id, bool on) {
  BodyRecord& r = live(sim_->body(id), "body");
  on ? sim_->bodyOn(r) : sim_->bodyOff(r);
}
void PhysicsWorld::bodySettingChanged(BodyId id, BodySetting what) {
  sim_->bodySettingChanged(live(sim_->body(id), "body"), what);
}
Vec3 PhysicsWorld::bodyVelocity(BodyId id) const {
  return sim_->velocity(live(sim_->body(id), "body"));
}
void PhysicsWorld::setBodyVelocity(BodyId id, Vec3 v) {
  sim_->setVelocity(live(sim_->body(id), "body"), v);
}
Vec3 PhysicsWorld::bodyAngularVelocity(BodyId id) const {
  return sim_->angularVelocity(live(sim_->body(id), "body"));
}
void PhysicsWorld::setBodyAngularVelocity(BodyId id, Vec3 w) {
  sim_->setAngularVelocity(live(sim_->body(id), "body"), w);
}
bool PhysicsWorld::bodySleeping(BodyId id) const {
  return sim_->sleeping(live(sim_->body(id), "body"));
}

// ---- colliders

ColliderId PhysicsWorld::addCollider(Collider& c) {
  return sim_->addCollider(c);
}
void PhysicsWorld::removeCollider(ColliderId id) {
  if (ColliderRecord* r = sim_->collider(id)) sim_->removeCollider(*r);
}
void PhysicsWorld::setColliderEnabled(ColliderId id, bool on) {
  ColliderRecord& r = live(sim_->collider(id), "collider");
  on ? sim_->colliderOn(r) : sim_->colliderOff(r);
}
void PhysicsWorld::colliderShapeChanged(ColliderId id) {
  ColliderRecord& r = live(sim_->collider(id), "collider");
  // A collider that is off must not be switched on by a mere change of shape. Any other is taken
  // out and put back below.
  if (r.state == ColliderRecord::State::Off) return;
  sim_->colliderOff(r);
  sim_->colliderOn(r);
}
Ref<Rigidbody> PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderRecord& r = live(sim_->collider(id), "collider");
  // A collider that belongs to no body gives an empty reference, not an error; only a stale id
  // throws.
  if (r.state != ColliderRecord::State::Attached || !r.body) return {};
  return r.body->component->self<Rigidbody>();
}

// ---- wheels

WheelId PhysicsWorld::addWheel(WheelCollider& w) {
  return sim_->addWheel(w);
}
void PhysicsWorld::removeWheel(WheelId id) {
  if (WheelRecord* r = sim_->wheel(id)) sim_->removeWheel(*r);
}
void PhysicsWorld::setWheelEnabled(WheelId id, bool on) {
  WheelRecord& r = live(sim_->wheel(id), "wheel");
  on ? sim_->wheelOn(r) : sim_->wheelOff(r);
}
float PhysicsWorld::wheelRpm(WheelId id) const {
  const WheelRecord& r = live(sim_->wheel(id), "wheel");
  const btWheelInfo* w = sim_->wheelInfo(r);
  if (!w) return 0;
  // spinBefore is the wheel's rotation in radians just before the last step, so the difference is
  // what that step turned. For example 0.2094 rad in 0.02 s is 10.47 rad/s, or 1.667 turns per
  // second, which gives 100 rpm.
  const float turnsPerSecond =
      (w->m_rotation - r.spinBefore) / sim_->lastDt() / (2 * std::numbers::pi_v<float>);
  return turnsPerSecond * 60.0f;
}
bool PhysicsWorld::wheelGrounded(WheelId id) const {
  const btWheelInfo* w = sim_->wheelInfo(live(sim_->wheel(id), "wheel"));
  return w && w->m_raycastInfo.m_isInContact;
}
bool PhysicsWorld::wheelPose(WheelId id, Vec3& position, Quat& rotation) const {
  const btWheelInfo* w = sim_->wheelInfo(live(sim_->wheel(id), "wheel"));
  // Without a vehicle behind the wheel, position and rotation keep whatever the caller had in
  // them.
  if (!w) return false;
  position = toVec(w->m_worldTransform.getOrigin());
  rotation = toQuat(w->m_worldTransform.getRotation());
  return true;
}
Ref<Rigidbody> PhysicsWorld::wheelBody(WheelId id) const {
  const WheelRecord& r = live(sim_->wheel(id), "wheel");
  if (r.state != WheelRecord::State::Attached || !r.body) return {};
  return r.body->component->self<Rigidbody>();
}

namespace physics {

// ---- records

namespace {
// A new record for `component` in `table`, under the id of its slot.
template <class Record, class Table, class Owner>
auto insertRecord(Table& table, Owner& component) {
  auto record = std::make_unique<Record>(component);
  // The reference is taken before the move, which leaves the pointer null. The id can be filled in
  // only afterwards, since insert is what yields the slot.
  Record& r = *record;
  r.id = decltype(r.id){table.insert(std::move(record))};
  return r.id;
}
}  // namespace

BodyId Simulation::addBody(Rigidbody& rb) {
  ++liveRecords_;
  return insertRecord<BodyRecord>(bodyRecords_, rb);
}

ColliderId Simulation::addCollider(Collider& c) {
  ++liveRecords_;
  return insertRecord<ColliderRecord>(colliderRecords_, c);
}

WheelId Simulation::addWheel(WheelCollider& w) {
  ++liveRecords_;
  return insertRecord<WheelRecord>(wheelRecords_, w);
}

void Simulation::removeBody(BodyRecord& rb) {
  // The body is switched off while its record is still whole. Release comes last because the steps
  // before it, and the slot it is given, still need the record.
  bodyOff(rb);
  --liveRecords_;
  bodyRecords_.release(rb.id.slot);
}

void Simulation::removeCollider(ColliderRecord& c) {
  detachCollider(c);
  --liveRecords_;
  colliderRecords_.release(c.id.slot);
}

void Simulation::removeWheel(WheelRecord& w) {
  detachWheel(w);
  --liveRecords_;
  wheelRecords_.release(w.id.slot);
}

// ---- a body's settings and velocities

void Simulation::bodySettingChanged(BodyRecord& rb, PhysicsWorld::BodySetting what) {
  using Setting = PhysicsWorld::BodySetting;
  const Rigidbody& settings = *rb.component;
  // Null while no Bullet body is built, so each case checks it before use.
  btRigidBody* b = rb.body.get();
  // Settings that Bullet can take on a live body return from their case; those that break fall
  // through to the rebuild at the end.
  switch (what) {
    case Setting::Mass:
      break;
    case Setting::Kinematic:
      rb.stopDead = true;
      // Both the stored and the live velocity are cleared, since velocity() and angularVelocity()
      // read either one, depending on whether a Bullet body exists.
      rb.velocity = {};
      rb.angularVelocity = {};
      if (b) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
      }
      break;
    case Setting::Gravity:
      if (b && rb.dynamic()) {
        b->setGravity(settings.useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
        // Bullet does not wake a sleeping body when its gravity changes, so without this a resting
        // body would hang where it is after gravity is switched.
        b->activate(true);
      }
      return;
    case Setting::FreezeRotation:
      if (b) {
        const btVector3 factor(settings.freezeRotationX() ? 0.0f : 1.0f,
                               settings.freezeRotationY() ? 0.0f : 1.0f,
                               settings.freezeRotationZ() ? 0.0f : 1.0f);
        b->setAngularFactor(factor);
        // The factor only scales later changes of spin, so the present spin about a frozen axis
        // has to be removed by hand. With X frozen, (1, 2, 3) becomes (0, 2, 3).
        b->setAngularVelocity(b->getAngularVelocity() * factor);
      }
      return;
    case Setting::Friction:
      if (b) b->setFriction(settings.friction());
      return;
  }
  bodyChanged(rb);  // mass and kinematic need a rebuild
}

// A body that is not dynamic reports zero, even while game code moves its object. For a dynamic
// one Bullet's value counts, and the stored one stands in while there is no Bullet body.
Vec3 Simulation::velocity(const BodyRecord& rb) const {
  if (!rb.dynamic()) return {};
  return rb.body ? toVec(rb.body->getLinearVelocity()) : rb.velocity;
}

void Simulation::setVelocity(BodyRecord& rb, Vec3 v) {
  if (!rb.dynamic()) return;
  // Stored even when a Bullet body exists, though reads then come from Bullet.
  rb.velocity = v;
  if (rb.body) {
    rb.body->setLinearVelocity(toBt(v));
    rb.body->activate(true);
  }
}

Vec3 Simulation::angularVelocity(const BodyRecord& rb) const {
  if (!rb.dynamic()) return {};
  return rb.body ? toVec(rb.body->getAngularVelocity()) : rb.angularVelocity;
}

void Simulation::setAngularVelocity(BodyRecord& rb, Vec3 w) {
  if (!rb.dynamic()) return;
  rb.angularVelocity = w;
  if (rb.body) {
    // Bullet applies the angular factor to torques and impulses but not to a velocity set
    // directly, so frozen axes are masked here.
    rb.body->setAngularVelocity(toBt(w) * rb.body->getAngularFactor());
    rb.body->activate(true);
  }
}

bool Simulation::sleeping(const BodyRecord& rb) const {
  // A kinematic body, or one with no Bullet body, never counts as sleeping.
  return rb.body && rb.dynamic() && !rb.body->isActive();
}

const btWheelInfo* Simulation::wheelInfo(const WheelRecord& w) const {
  // Each of these can be lacking while the record itself is alive, so callers must handle null.
  // The pointer leads into the vehicle's own wheel data: fetch it anew rather than keep it.
  if (w.state != WheelRecord::State::Attached || !w.body || !w.body->vehicle || w.index < 0) return nullptr;
  return &w.body->vehicle->getWheelInfo(w.index);
}

}  // namespace physics
}  // namespace pm
