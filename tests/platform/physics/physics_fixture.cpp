/*
 * Builds test objects, drives the engine by physics steps and records contacts. Objects made by
 * box() and sphere() carry a ContactLog that appends to the fixture's shared notes, which
 * notesOf() then filters by receiver and kind.
 */
#include "physics_fixture.h"

namespace pm::test {

PM_DEFINE_COMPONENT(ContactLog, ::pm::Component, [](auto&) {})

void ContactLog::note(const char* kind, const ObjRef& other, const Ref<Component>& collider, Vec3 point,
                      Vec3 rel) {
  ContactNote n;
  n.kind = kind;
  n.receiver = gameObject().name();
  // A destroyed object resolves to null here, leaving the name empty.
  if (GameObject* o = other.get()) {
    n.other = o->name();
    n.otherPosition = o->position();
  }
  n.collider = collider;
  n.point = point;
  n.relativeVelocity = rel;
  n.step = engine().extension<PhysicsWorld>().stepCount();
  // Stored before the callback runs, which gets the local copy and so may destroy objects or
  // change the list.
  notes_.push_back(n);
  if (onContact) onContact(n);
}

GameObject& PhysicsTest::box(const std::string& name, Vec3 at, Vec3 size, bool trigger, ObjRef parent) {
  GameObject& g = engine.createObject(name, parent);
  // A world position, also under a parent.
  g.setPosition(at);
  g.addComponent<ContactLog>(notes);
  auto& c = g.addComponent<BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
  return g;
}

GameObject& PhysicsTest::sphere(const std::string& name, Vec3 at, float radius, bool trigger, ObjRef parent) {
  GameObject& g = engine.createObject(name, parent);
  g.setPosition(at);
  g.addComponent<ContactLog>(notes);
  auto& c = g.addComponent<SphereCollider>();
  c.setRadius(radius);
  c.setTrigger(trigger);
  return g;
}

Rigidbody& PhysicsTest::body(GameObject& g, float mass, Vec3 velocity) {
  auto& rb = g.addComponent<Rigidbody>();
  rb.setMass(mass);
  rb.setVelocity(velocity);
  return rb;
}

void PhysicsTest::steps(int n) {
  // Counts steps, not frames, so time must be running: at time scale 0 the loop would not end.
  const uint64_t target = world().stepCount() + static_cast<uint64_t>(n);
  while (world().stepCount() < target) engine.runFrame();
}

bool PhysicsTest::stepUntil(const std::function<bool()>& done, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    if (done()) return true;
    steps(1);
  }
  // Looks once more, after the last step.
  return done();
}

std::vector<ContactNote> PhysicsTest::notesOf(const std::string& receiver, const std::string& kind) const {
  std::vector<ContactNote> out;
  for (const ContactNote& n : notes) {
    // Matches keep delivery order, so front() is the earliest.
    if (n.receiver == receiver && (kind.empty() || n.kind == kind)) out.push_back(n);
  }
  return out;
}

}  // namespace pm::test
