// The simulation's set-up and the registration of components: colliders find their body, bodies
// and wheels come and go, and what changed is built before the next step or query.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/simulation.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm::physics {

// The approach speeds have to be captured here, because once the base solver has run the
// velocities already include the contact response.
void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  owner_.captureApproach(m_nonStaticRigidBodies, m_predictiveManifolds);
  btDiscreteDynamicsWorld::solveConstraints(info);
}

// Predictive manifolds outlive the step that made them and point at both bodies, so those naming
// this object are released before it goes. The loop runs backwards: the entry swapped into slot i
// comes from the end and was already checked.
void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
  for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
    btPersistentManifold* m = m_predictiveManifolds[i];
    if (m->getBody0() != o && m->getBody1() != o) continue;
    m_dispatcher1->releaseManifold(m);
    m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
    m_predictiveManifolds.pop_back();
  }
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

// A custom callback replaces Bullet's own group and mask test, so that test is repeated here and
// both sides must accept each other. Objects of one body are then kept apart; static colliders
// have a null body, so two of them do not count as sharing one.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  const Proxy* pa = proxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const Proxy* pb = proxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  return !(pa && pb && pa->body && pa->body == pb->body);
}

// The frame of a collider's shape: its object's pose moved by the (scaled) centre.
btTransform Simulation::colliderFrame(const Collider& c, const GameObject& g, Vec3 scale) {
  Vec3 centre = c.center();
  // For a centre of (0, 1, 0) and a scale of (2, 3, 2) the offset is (0, 3, 0), before the
  // object's pose is applied.
  Vec3 offset{centre.x * scale.x, centre.y * scale.y, centre.z * scale.z};
  return poseOf(g) * btTransform(btQuaternion::getIdentity(), toBt(offset));
}

// For a compound body the child index selects the solid, so 2 gives solids[2]. Otherwise the index
// is ignored and there must be exactly one solid. Null means that no single collider can be named.
ColliderRecord* Simulation::colliderOf(const Proxy& p, int childIndex) {
  if (p.collider) return p.collider;
  if (!p.body) return nullptr;
  const std::vector<ColliderRecord*>& solids = p.body->solids;
  if (!p.body->compound) return solids.size() == 1 ? solids[0] : nullptr;
  if (childIndex < 0 || static_cast<size_t>(childIndex) >= solids.size()) return nullptr;
  return solids[static_cast<size_t>(childIndex)];
}

Simulation::Simulation(Engine& engine) : engine_(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  // Bullet keeps only the raw pointer; filter_ is declared before world_, so it is destroyed after
  // it.
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(toBt(gravity_));
  // Only what is awake or was moved gets new bounds; static things are updated when moved.
  world_->setForceUpdateAllAabbs(false);
}

Simulation::~Simulation() {
  // Components are normally gone by now; any left behind lose their Bullet objects here, while
  // the Bullet world still stands.
  for (BodyRecord* rb : std::vector<BodyRecord*>(bodies_)) bodyOff(*rb);
  // Bodies had to go first, because bodyOff puts their colliders and wheels back on the pending
  // lists that are emptied below. Each loop walks a copy, since detaching edits the list.
  for (ColliderRecord* c : std::vector<ColliderRecord*>(statics_)) detachCollider(*c);
  for (ColliderRecord* c : std::vector<ColliderRecord*>(pending_)) detachCollider(*c);
  for (WheelRecord* w : std::vector<WheelRecord*>(pendingWheels_)) detachWheel(*w);
  for (WheelRecord* w : std::vector<WheelRecord*>(orphanWheels_)) detachWheel(*w);
}

void Simulation::setGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(toBt(g));
  for (BodyRecord* rb : bodies_) {
    // Bullet's world call passes over sleeping bodies, so built dynamic ones that use gravity are
    // set one by one.
    if (rb->body && rb->dynamic() && rb->component->useGravity()) rb->body->setGravity(toBt(g));
  }
}

// ---- registration

void Simulation::colliderOn(ColliderRecord& c) {
  // Nothing is built yet; flushPending looks up the owner. Only Off is accepted, so enabling twice
  // cannot list the collider twice.
  if (c.state == ColliderRecord::State::Off) pend(c);
}

void Simulation::colliderOff(ColliderRecord& c) {
  detachCollider(c);
}

void Simulation::pend(ColliderRecord& c) {
  c.state = ColliderRecord::State::Pending;
  listAdd(pending_, c, c.listIndex);
}

void Simulation::detachCollider(ColliderRecord& c) {
  switch (c.state) {
    case ColliderRecord::State::Off:
      return;
    case ColliderRecord::State::Pending: {
      size_t i = c.listIndex;
      // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's listIndex
      // set to 0.
      pending_[i] = pending_.back();
      pending_[i]->listIndex = i;
      pending_.pop_back();
      break;
    }
    case ColliderRecord::State::Static:
      removeStatic(c);
      break;
    case ColliderRecord::State::Attached: {
      BodyRecord& rb = *c.body;
      // Tried on both lists, because the trigger flag may have changed since the collider was
      // attached.
      std::erase(rb.solids, &c);
      std::erase(rb.triggers, &c);
      if (c.bullet) removeObject(c.bullet.get());
      c.bullet.reset();
      c.shape.reset();
      c.body = nullptr;
      c.proxy = {};
      bodyChanged(rb);
      break;
    }
  }
  c.state = ColliderRecord::State::Off;
}

void Simulation::bodyOn(BodyRecord& rb) {
  if (rb.registered) return;
  rb.registered = true;
  listAdd(bodies_, rb, rb.listIndex);
  bodyChanged(rb);
  // Relies on registered being set above, since ownerOf passes over unregistered bodies.
  adoptBelow(rb);
}

void Simulation::bodyOff(BodyRecord& rb) {
  if (!rb.registered) return;
  rb.registered = false;  // so the detaches below do not queue a rebuild
  for (ColliderRecord* c : std::vector<ColliderRecord*>(rb.solids)) {
    detachCollider(*c);
    // The next flush then finds a body further up or makes the collider static.
    pend(*c);
  }
  for (ColliderRecord* c : std::vector<ColliderRecord*>(rb.triggers)) {
    detachCollider(*c);
    pend(*c);
  }
  for (WheelRecord* w : std::vector<WheelRecord*>(rb.wheels)) {
    detachWheel(*w);
    wheelOn(*w);
  }
  removeBodyObjects(rb);
  // The body goes before the shape it points to, and a compound shape before its parts.
  rb.body.reset();
  rb.shape.reset();
  rb.parts.clear();
  rb.velocity = {};
  rb.angularVelocity = {};
  size_t i = rb.listIndex;
  bodies_[i] = bodies_.back();
  bodies_[i]->listIndex = i;
  bodies_.pop_back();
  if (rb.dirty) {
    // A queued pointer must not stay behind, as the record may be freed before the next flush.
    std::erase(dirty_, &rb);
    rb.dirty = false;
  }
}

void Simulation::bodyChanged(BodyRecord& rb) {
  if (!rb.registered || rb.dirty) return;
  rb.dirty = true;
  dirty_.push_back(&rb);
}

// A new body takes the colliders and wheels below it that have no nearer body.
void Simulation::adoptBelow(BodyRecord& rb) {
  GameObject& g = rb.object();
  for (const Ref<Collider>& ref : g.getComponentsInChildren<Collider>(true)) {
    ColliderRecord* c = collider(ref->physicsId());
    if (!c || c->state == ColliderRecord::State::Off || c->state == ColliderRecord::State::Pending) continue;
    if (ownerOf(c->object()) != &rb) continue;
    detachCollider(*c);
    pend(*c);
  }
  for (const Ref<WheelCollider>& ref : g.getComponentsInChildren<WheelCollider>(true)) {
    WheelRecord* w = wheel(ref->physicsId());
    if (!w || w->state == WheelRecord::State::Off || w->state == WheelRecord::State::Pending) continue;
    if (ownerOf(w->object()) != &rb) continue;
    detachWheel(*w);
    wheelOn(*w);
  }
}

void Simulation::wheelOn(WheelRecord& w) {
  if (w.state != WheelRecord::State::Off) return;
  // Numbers start at 1, so 0 means not yet given. A wheel keeps its number through later disabling
  // and enabling.
  if (!w.order) w.order = nextWheelOrder_++;
  w.state = WheelRecord::State::Pending;
  listAdd(pendingWheels_, w, w.listIndex);
}

void Simulation::wheelOff(WheelRecord& w) {
  detachWheel(w);
}

void Simulation::detachWheel(WheelRecord& w) {
  auto unlist = [&](std::vector<WheelRecord*>& list) {
    size_t i = w.listIndex;
    list[i] = list.back();
    list[i]->listIndex = i;
    list.pop_back();
  };
  switch (w.state) {
    case WheelRecord::State::Off:
      return;
    case WheelRecord::State::Pending:
      unlist(pendingWheels_);
      break;
    case WheelRecord::State::Orphan:
      unlist(orphanWheels_);
      break;
    case WheelRecord::State::Attached:
      std::erase(w.body->wheels, &w);
      bodyChanged(*w.body);
      w.body = nullptr;
      w.index = -1;
      break;
  }
  w.state = WheelRecord::State::Off;
}

// The search starts at the object itself and climbs, so the nearest registered body wins and
// disabled ones are passed over.
BodyRecord* Simulation::ownerOf(const GameObject& g) const {
  for (const GameObject* o = &g; o; o = o->parent().get()) {
    for (Component* comp : o->components()) {
      auto* rb = componentCast<Rigidbody>(comp);
      if (!rb) continue;
      BodyRecord* r = body(rb->physicsId());
      if (r && r->registered) return r;
    }
  }
  return nullptr;
}

void Simulation::flushPending() {
  while (!pending_.empty()) {
    ColliderRecord& c = *pending_.back();
    pending_.pop_back();
    c.state = ColliderRecord::State::Off;
    if (BodyRecord* owner = ownerOf(c.object())) {
      c.state = ColliderRecord::State::Attached;
      c.body = owner;
      (c.component->isTrigger() ? owner->triggers : owner->solids).push_back(&c);
      bodyChanged(*owner);
    } else {
      buildStatic(c);
    }
  }
  while (!pendingWheels_.empty()) {
    WheelRecord& w = *pendingWheels_.back();
    pendingWheels_.pop_back();
    if (BodyRecord* owner = ownerOf(w.object())) {
      w.state = WheelRecord::State::Attached;
      w.body = owner;
      // The list is emptied from the back, so wheels can arrive newest first; sorting by order
      // undoes that. With 1 and 3 attached, 2 goes between them.
      auto at =
          std::upper_bound(owner->wheels.begin(), owner->wheels.end(), &w,
                           [](const WheelRecord* a, const WheelRecord* b) { return a->order < b->order; });
      owner->wheels.insert(at, &w);
      bodyChanged(*owner);
    } else {
      w.state = WheelRecord::State::Orphan;
      listAdd(orphanWheels_, w, w.listIndex);
    }
  }
  if (dirty_.empty()) return;
  std::vector<BodyRecord*> dirty;
  // Building starts only after all colliders and wheels are placed, so a body that gained several
  // is built once. The swap and the cleared flag let a change made during a build queue the body
  // again.
  dirty.swap(dirty_);
  for (BodyRecord* rb : dirty) {
    rb->dirty = false;
    if (rb->registered) buildBody(*rb);
  }
}

}  // namespace pm::physics
