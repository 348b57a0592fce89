// The world's set-up and the registration of components: colliders find their body, bodies and
// wheels come and go, and what changed is built before the next step or query.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm {

using namespace physics;

namespace physics {

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  owner_.captureApproach(m_nonStaticRigidBodies, m_predictiveManifolds);
  btDiscreteDynamicsWorld::solveConstraints(info);
}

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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  const Proxy* pa = proxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const Proxy* pb = proxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  return !(pa && pb && pa->body && pa->body == pb->body);
}

}  // namespace physics

// The frame of a collider's shape: its object's pose moved by the (scaled) centre.
btTransform PhysicsWorld::colliderFrame(const Collider& c, const GameObject& g, Vec3 scale) {
  Vec3 centre = c.center();
  Vec3 offset{centre.x * scale.x, centre.y * scale.y, centre.z * scale.z};
  return poseOf(g) * btTransform(btQuaternion::getIdentity(), toBt(offset));
}

Collider* PhysicsWorld::colliderOf(const Proxy& p, int childIndex) {
  if (p.collider) return p.collider;
  if (!p.body) return nullptr;
  const std::vector<Collider*>& solids = p.body->solids_;
  if (!p.body->compound_) return solids.size() == 1 ? solids[0] : nullptr;
  if (childIndex < 0 || static_cast<size_t>(childIndex) >= solids.size()) return nullptr;
  return solids[static_cast<size_t>(childIndex)];
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(toBt(gravity_));
  // Only what is awake or was moved gets new bounds; static things are updated when moved.
  world_->setForceUpdateAllAabbs(false);
  hook_ = engine_.addHook(Engine::Hook::Physics, [this](double dt) { step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.removeHook(hook_);
  // Components are normally gone by now; any left behind lose their Bullet objects here.
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) bodyOff(*rb);
  for (Collider* c : std::vector<Collider*>(statics_)) detachCollider(*c);
  for (Collider* c : std::vector<Collider*>(pending_)) detachCollider(*c);
  for (WheelCollider* w : std::vector<WheelCollider*>(pendingWheels_)) detachWheel(*w);
  for (WheelCollider* w : std::vector<WheelCollider*>(orphanWheels_)) detachWheel(*w);
}

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(toBt(g));
  for (Rigidbody* rb : bodies_) {
    if (rb->body_ && rb->dynamic() && rb->useGravity_) rb->body_->setGravity(toBt(g));
  }
}

// ---- registration

void PhysicsWorld::colliderOn(Collider& c) {
  if (c.state_ == Collider::State::Off) pend(c);
}

void PhysicsWorld::colliderOff(Collider& c) {
  detachCollider(c);
}

void PhysicsWorld::pend(Collider& c) {
  c.state_ = Collider::State::Pending;
  listAdd(pending_, c, c.listIndex_);
}

void PhysicsWorld::detachCollider(Collider& c) {
  switch (c.state_) {
    case Collider::State::Off:
      return;
    case Collider::State::Pending: {
      size_t i = c.listIndex_;
      pending_[i] = pending_.back();
      pending_[i]->listIndex_ = i;
      pending_.pop_back();
      break;
    }
    case Collider::State::Static:
      removeStatic(c);
      break;
    case Collider::State::Attached: {
      Rigidbody& rb = *c.body_;
      std::erase(rb.solids_, &c);
      std::erase(rb.triggers_, &c);
      if (c.object_) removeObject(c.object_.get());
      c.object_.reset();
      c.shape_.reset();
      c.body_ = nullptr;
      c.proxy_ = {};
      bodyChanged(rb);
      break;
    }
  }
  c.state_ = Collider::State::Off;
}

void PhysicsWorld::bodyOn(Rigidbody& rb) {
  if (rb.registered_) return;
  rb.registered_ = true;
  listAdd(bodies_, rb, rb.listIndex_);
  bodyChanged(rb);
  adoptBelow(rb);
}

void PhysicsWorld::bodyOff(Rigidbody& rb) {
  if (!rb.registered_) return;
  rb.registered_ = false;  // so the detaches below do not queue a rebuild
  for (Collider* c : std::vector<Collider*>(rb.solids_)) {
    detachCollider(*c);
    pend(*c);
  }
  for (Collider* c : std::vector<Collider*>(rb.triggers_)) {
    detachCollider(*c);
    pend(*c);
  }
  for (WheelCollider* w : std::vector<WheelCollider*>(rb.wheels_)) {
    detachWheel(*w);
    wheelOn(*w);
  }
  removeBodyObjects(rb);
  rb.body_.reset();
  rb.shape_.reset();
  rb.parts_.clear();
  rb.velocity_ = {};
  rb.angularVelocity_ = {};
  size_t i = rb.listIndex_;
  bodies_[i] = bodies_.back();
  bodies_[i]->listIndex_ = i;
  bodies_.pop_back();
  if (rb.dirty_) {
    std::erase(dirty_, &rb);
    rb.dirty_ = false;
  }
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
  if (!rb.registered_ || rb.dirty_) return;
  rb.dirty_ = true;
  dirty_.push_back(&rb);
}

// A new body takes the colliders and wheels below it that have no nearer body.
void PhysicsWorld::adoptBelow(Rigidbody& rb) {
  GameObject& g = rb.gameObject();
  for (const Ref<Collider>& ref : g.getComponentsInChildren<Collider>(true)) {
    Collider& c = *ref;
    if (c.state_ == Collider::State::Off || c.state_ == Collider::State::Pending) continue;
    if (ownerOf(c.gameObject()) != &rb) continue;
    detachCollider(c);
    pend(c);
  }
  for (const Ref<WheelCollider>& ref : g.getComponentsInChildren<WheelCollider>(true)) {
    WheelCollider& w = *ref;
    if (w.state_ == WheelCollider::State::Off || w.state_ == WheelCollider::State::Pending) continue;
    if (ownerOf(w.gameObject()) != &rb) continue;
    detachWheel(w);
    wheelOn(w);
  }
}

void PhysicsWorld::wheelOn(WheelCollider& w) {
  if (w.state_ != WheelCollider::State::Off) return;
  if (!w.order_) w.order_ = nextWheelOrder_++;
  w.state_ = WheelCollider::State::Pending;
  listAdd(pendingWheels_, w, w.listIndex_);
}

void PhysicsWorld::wheelOff(WheelCollider& w) {
  detachWheel(w);
}

void PhysicsWorld::detachWheel(WheelCollider& w) {
  auto unlist = [&](std::vector<WheelCollider*>& list) {
    size_t i = w.listIndex_;
    list[i] = list.back();
    list[i]->listIndex_ = i;
    list.pop_back();
  };
  switch (w.state_) {
    case WheelCollider::State::Off:
      return;
    case WheelCollider::State::Pending:
      unlist(pendingWheels_);
      break;
    case WheelCollider::State::Orphan:
      unlist(orphanWheels_);
      break;
    case WheelCollider::State::Attached:
      std::erase(w.body_->wheels_, &w);
      bodyChanged(*w.body_);
      w.body_ = nullptr;
      w.index_ = -1;
      break;
  }
  w.state_ = WheelCollider::State::Off;
}

Rigidbody* PhysicsWorld::ownerOf(const GameObject& g) const {
  for (const GameObject* o = &g; o; o = o->parent().get()) {
    for (Component* comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp);
      if (rb && rb->registered_) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::flushPending() {
  while (!pending_.empty()) {
    Collider& c = *pending_.back();
    pending_.pop_back();
    c.state_ = Collider::State::Off;
    if (Rigidbody* owner = ownerOf(c.gameObject())) {
      c.state_ = Collider::State::Attached;
      c.body_ = owner;
      (c.trigger_ ? owner->triggers_ : owner->solids_).push_back(&c);
      bodyChanged(*owner);
    } else {
      buildStatic(c);
    }
  }
  while (!pendingWheels_.empty()) {
    WheelCollider& w = *pendingWheels_.back();
    pendingWheels_.pop_back();
    if (Rigidbody* owner = ownerOf(w.gameObject())) {
      w.state_ = WheelCollider::State::Attached;
      w.body_ = owner;
      auto at = std::upper_bound(
          owner->wheels_.begin(), owner->wheels_.end(), &w,
          [](const WheelCollider* a, const WheelCollider* b) { return a->order_ < b->order_; });
      owner->wheels_.insert(at, &w);
      bodyChanged(*owner);
    } else {
      w.state_ = WheelCollider::State::Orphan;
      listAdd(orphanWheels_, w, w.listIndex_);
    }
  }
  if (dirty_.empty()) return;
  std::vector<Rigidbody*> dirty;
  dirty.swap(dirty_);
  for (Rigidbody* rb : dirty) {
    rb->dirty_ = false;
    if (rb->registered_) buildBody(*rb);
  }
}

}  // namespace pm
