// Physics test scaffolding: an engine with builders for colliders and bodies, and a component
// that notes every contact its object receives, with the physics step it came in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace pm::test {

struct ContactNote {
  std::string kind;      // enter, stay, exit, collide
  std::string receiver;  // the receiving object's name
  std::string other;     // the other object's name; empty once it is destroyed
  Ref<Component> collider;
  Vec3 point;
  Vec3 relativeVelocity;
  uint64_t step = 0;
  Vec3 otherPosition;
};

class ContactLog : public Component {
  PM_COMPONENT(ContactLog)
 public:
  explicit ContactLog(std::vector<ContactNote>& notes) : notes_(notes) {}
  void OnTriggerEnter(const Contact& c) override { note("enter", c.other, c.collider, c.point, {}); }
  void OnTriggerStay(const Contact& c) override { note("stay", c.other, c.collider, c.point, {}); }
  void OnTriggerExit(const Contact& c) override { note("exit", c.other, c.collider, c.point, {}); }
  void OnCollisionEnter(const Collision& c) override {
    note("collide", c.other, c.collider, c.point, c.relativeVelocity);
  }

  std::function<void(const ContactNote&)> onContact;  // acts during delivery

 private:
  void note(const char* kind, const ObjRef& other, const Ref<Component>& collider, Vec3 point, Vec3 rel);
  std::vector<ContactNote>& notes_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld& world() { return engine.extension<PhysicsWorld>(); }

  // A box collider on a new object (with a contact log).
  GameObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false, ObjRef parent = {});
  GameObject& sphere(const std::string& name, Vec3 at, float radius, bool trigger = false,
                     ObjRef parent = {});
  Rigidbody& body(GameObject& g, float mass = 1, Vec3 velocity = {});

  // Runs engine frames until `n` more physics steps have run.
  void steps(int n);
  // Runs frames until `done` holds, at most `maxSteps` physics steps; false if it never did.
  bool stepUntil(const std::function<bool()>& done, int maxSteps);

  std::vector<ContactNote> notesOf(const std::string& receiver, const std::string& kind = "") const;
  int count(const std::string& receiver, const std::string& kind) const {
    return static_cast<int>(notesOf(receiver, kind).size());
  }

  Engine engine;
  std::vector<ContactNote> notes;
};

}  // namespace pm::test
