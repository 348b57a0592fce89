// Contacts after a step: the touching collider pairs come from the dispatcher's manifolds (only
// pairs whose bounds overlap have one), are compared with the previous step's, and the changes
// are delivered once Bullet is done, from a snapshot, so receivers may change anything.
#include <algorithm>
#include <tuple>

#include "platform/physics/simulation.h"

namespace pm::physics {

namespace {
template <class Id>
uint64_t keyOf(const Id& id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
bool onDynamicBody(const Proxy& p) {
  return p.body && p.body->dynamic();
}
}  // namespace

bool Simulation::Touch::operator<(const Touch& o) const {
  return std::tie(keyA, keyB, trigger) < std::tie(o.keyA, o.keyB, o.trigger);
}

// Bullet keeps a manifold's points from step to step and drops one only once it lies apart, so a
// point made where a ball entered a trigger lingers, ever deeper, while the ball crosses it. No
// solver uses a trigger's points: they start each step empty and show only what overlaps now.
// A pair of sleeping things is not tested again, so its points stay as they are.
void Simulation::clearTriggerManifolds() {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if ((o0->hasContactResponse() && o1->hasContactResponse()) || (!o0->isActive() && !o1->isActive()))
      continue;
    m->clearManifold();
  }
}

bool Simulation::sideOf(const Proxy& p, int childIndex, const btCollisionObject* o, Side& out,
                        bool& trigger) const {
  const ColliderRecord* record = colliderOf(p, childIndex);
  if (!record) return false;
  const Collider& c = *record->component;
  // A collider destroyed this frame is still in the world until the frame ends; it counts as gone.
  if (!engine_.componentAt(c.id())) return false;
  out.record = record;
  out.body = p.body;
  out.bullet = o;
  trigger = trigger || c.isTrigger();
  return true;
}

void Simulation::resolve(Side& s) {
  if (s.resolved) return;
  s.resolved = true;
  const Collider& c = *s.record->component;
  s.side.object = c.object();
  s.side.body = s.body ? s.body->component->object() : ObjRef();
  s.side.collider = c.self<Component>();
}

void Simulation::gatherTouches() {
  found_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const Proxy* p0 = proxyOf(o0);
    const Proxy* p1 = proxyOf(o1);
    // Two static colliders never report, and a collision needs a dynamic body.
    if (!p0 || !p1 || (!p0->body && !p1->body)) continue;
    const size_t first = found_.size();
    // A manifold holds up to four points, usually of one collider pair: the sides (handle
    // look-ups) are resolved once per pair of shape indices, not once per point.
    int lastIndex0 = -2, lastIndex1 = -2;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > PhysicsWorld::kTouchDistance) continue;
      // A collider that is not part of a compound shape is the same whatever the index.
      const int index0 = p0->body && p0->body->compound ? pt.m_index0 : -1;
      const int index1 = p1->body && p1->body->compound ? pt.m_index1 : -1;
      if (index0 == lastIndex0 && index1 == lastIndex1) continue;
      lastIndex0 = index0;
      lastIndex1 = index1;
      Touch t;
      if (!sideOf(*p0, pt.m_index0, o0, t.a, t.trigger) || !sideOf(*p1, pt.m_index1, o1, t.b, t.trigger))
        continue;
      if (!t.trigger && !onDynamicBody(*p0) && !onDynamicBody(*p1)) continue;
      t.keyA = keyOf(t.a.record->component->id());
      t.keyB = keyOf(t.b.record->component->id());
      if (t.keyA > t.keyB) {
        std::swap(t.keyA, t.keyB);
        std::swap(t.a, t.b);
      }
      t.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      bool seen = std::any_of(found_.begin() + static_cast<std::ptrdiff_t>(first), found_.end(),
                              [&](const Touch& o) { return o.sameAs(t); });
      if (!seen) found_.push_back(t);
    }
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(
      std::unique(found_.begin(), found_.end(), [](const Touch& x, const Touch& y) { return x.sameAs(y); }),
      found_.end());
}

void Simulation::diffTouches() {
  events_.clear();
  size_t i = 0, j = 0;
  // A trigger's sides are resolved every step (it reports each one, and its exit needs them
  // after its records may be gone); a collision's only when it begins.
  while (i < touching_.size() || j < found_.size()) {
    if (j == found_.size() || (i < touching_.size() && touching_[i] < found_[j])) {
      const Touch& gone = touching_[i++];
      if (gone.trigger) events_.push_back({TriggerPhase::Exit, gone.a.side, gone.b.side, gone.point, {}});
    } else if (i == touching_.size() || found_[j] < touching_[i]) {
      Touch& fresh = found_[j++];
      resolve(fresh.a);
      resolve(fresh.b);
      if (fresh.trigger) {
        events_.push_back({TriggerPhase::Enter, fresh.a.side, fresh.b.side, fresh.point, {}});
      } else {
        events_.push_back(
            {std::nullopt, fresh.a.side, fresh.b.side, fresh.point, toVec(approachVelocity(fresh))});
      }
    } else {
      Touch& still = found_[j++];
      ++i;
      if (still.trigger) {
        resolve(still.a);
        resolve(still.b);
        events_.push_back({TriggerPhase::Stay, still.a.side, still.b.side, still.point, {}});
      }
    }
  }
  touching_.swap(found_);
}

// Velocity of side a against side b when the contact began: from a swept contact of the last two
// steps if there was one, else from the velocities just before this step's solver.
btVector3 Simulation::approachVelocity(const Touch& t) const {
  for (const std::vector<Impact>* list : {&impacts_, &lastImpacts_}) {
    for (const Impact& im : *list) {
      if (im.a == t.a.bullet && im.b == t.b.bullet) return im.relativeVelocity;
      if (im.a == t.b.bullet && im.b == t.a.bullet) return -im.relativeVelocity;
    }
  }
  const btVector3 at = toBt(t.point);
  return approachVelocityAt(t.a.bullet, at) - approachVelocityAt(t.b.bullet, at);
}

void Simulation::deliverEvents() {
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) deliverContact(engine_, e.a, e.b, e.phase, e.point, e.relativeVelocity);
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the storage
}

}  // namespace pm::physics
