// The world's records of its components: slots reused under new generations, stale ids refused,
// and the world kept whole while components come and go, also in the middle of a step.
#include <gtest/gtest.h>

#include <random>

#include "physics_fixture.h"
#include "platform/physics/wheel_collider.h"

namespace pm::test {
namespace {

using PhysicsRecords = PhysicsTest;

// A float copy of the engine's fixed step, because the distances it is multiplied into below are
// compared with float positions.
constexpr float kStepSeconds = static_cast<float>(Engine::kFixedStep);

// Game code that kept a body's id past the body.
class StaleIdUser : public Component {
  PM_COMPONENT(StaleIdUser)
 public:
  // Set by the test after the component is created. It is a plain value, so nothing clears it when
  // the body it names goes away.
  BodyId id;
  // Counted before the call that throws, so it also counts the frames in which Update ends in an
  // error.
  int updates = 0;
  void Update() override {
    ++updates;
    // With a stale id this throws SceneError out of Update. The 50 upwards is a telltale: if the
    // call reached a body now living in the reused slot, that body would rise instead of fall.
    engine().extension<PhysicsWorld>().setBodyVelocity(id, {0, 50, 0});
  }
};

}  // namespace

PM_DEFINE_COMPONENT(StaleIdUser, ::pm::Component, [](auto&) {})

namespace {

// Runs the same objects through the world twice, first to collect ids and then to reuse their
// slots. The old ids therefore carry valid indexes and differ from the live ones by generation
// alone.
TEST_F(PhysicsRecords, AFreedSlotIsReusedUnderANewGenerationAndTheOldIdIsRefused) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& first = sphere("First", {0, 5, 0}, 0.5f);
  Rigidbody& firstBody = body(first);
  auto& firstWheel = engine.createObject("FirstWheel", first.ref()).addComponent<WheelCollider>();
  const BodyId oldBody = firstBody.physicsId();
  const ColliderId oldCollider = first.getComponent<SphereCollider>()->physicsId();
  const WheelId oldWheel = firstWheel.physicsId();
  ASSERT_TRUE(oldBody && oldCollider && oldWheel);
  // The ground's collider, the ball's collider, its body and the wheel on its child make 4.
  EXPECT_EQ(world().recordCount(), 4u);
  // The wheel sits on a child object, so destroying the parent has to take three records along: 4
  // - 3 = 1.
  engine.destroy(first.ref());
  engine.runFrame();
  EXPECT_EQ(world().recordCount(), 1u) << "the ground's collider";

  GameObject& second = sphere("Second", {0, 5, 0}, 0.5f);
  Rigidbody& secondBody = body(second);
  auto& secondWheel = engine.createObject("SecondWheel", second.ref()).addComponent<WheelCollider>();
  // Collected in the same order as the old slots below, so the loop compares body with body,
  // collider with collider and wheel with wheel.
  const Id reused[] = {secondBody.physicsId().slot, second.getComponent<SphereCollider>()->physicsId().slot,
                       secondWheel.physicsId().slot};
  const Id old[] = {oldBody.slot, oldCollider.slot, oldWheel.slot};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reused[i].index, old[i].index) << i;
    EXPECT_NE(reused[i].generation, old[i].generation) << i;
  }

  // The old ids reach nothing: operations are refused, removing them again does nothing.
  PhysicsWorld& w = world();
  // Every call that reads or changes a record must throw here, since the index alone would lead it
  // to the second ball's parts.
  EXPECT_THROW(w.setBodyVelocity(oldBody, {0, 50, 0}), SceneError);
  EXPECT_THROW(w.bodyVelocity(oldBody), SceneError);
  EXPECT_THROW(w.setBodyEnabled(oldBody, false), SceneError);
  EXPECT_THROW(w.bodySettingChanged(oldBody, PhysicsWorld::BodySetting::Kinematic), SceneError);
  EXPECT_THROW(w.colliderShapeChanged(oldCollider), SceneError);
  EXPECT_THROW(w.colliderBody(oldCollider), SceneError);
  EXPECT_THROW(w.setWheelEnabled(oldWheel, false), SceneError);
  EXPECT_THROW(w.wheelRpm(oldWheel), SceneError);
  // Removal differs from the other operations: with a stale id it returns quietly. The count of 4
  // afterwards shows that it did not free the new owners of those indexes.
  w.removeBody(oldBody);
  w.removeCollider(oldCollider);
  w.removeWheel(oldWheel);
  EXPECT_EQ(w.recordCount(), 4u);

  // What now owns the slots is untouched.
  steps(10);
  EXPECT_EQ(second.getComponent<SphereCollider>()->attachedRigidbody().get(), &secondBody);
  EXPECT_EQ(secondWheel.attachedRigidbody().get(), &secondBody);
  // Falling rules out both stray effects at once: a velocity of +50 would still point up, and a
  // body switched off would not have gained any speed.
  EXPECT_LT(secondBody.velocity().y, -1);
  EXPECT_LT(second.position().y, 5);
}

// Sets velocities on bodies whose objects have never been active, then activates them and measures
// the distance covered.
TEST_F(PhysicsRecords, AVelocitySetBeforeTheFirstEnableIsKeptForTheBody) {
  auto inactive = [&](const char* name, Vec3 at) -> GameObject& {
    GameObject& g = engine.createObject(name);
    // Deactivated before any component is added, so the collider and the body are never enabled
    // until the test says so.
    g.setActive(false);
    g.setPosition(at);
    g.addComponent<SphereCollider>().setRadius(0.2f);
    return g;
  };
  GameObject& shot = inactive("Shot", {0, 5, 0});
  GameObject& still = inactive("Still", {5, 5, 0});
  Rigidbody& moving = body(shot, 1, {0, 0, 20});
  Rigidbody& stopped = body(still, 1, {0, 0, 20});
  stopped.setKinematic(true);
  stopped.setKinematic(false);  // drops what was set before
  // Two bodies and two sphere colliders exist, yet only the bodies have records: setting a
  // velocity creates one early, while a collider waits for its first enable.
  EXPECT_EQ(world().recordCount(), 2u) << "the bodies' records hold the velocities; no collider yet";
  EXPECT_EQ(moving.velocity(), (Vec3{0, 0, 20}));
  shot.setActive(true);
  still.setActive(true);
  steps(5);
  // Five steps at 20 units a second along z. The tight tolerance means the stored velocity has to
  // act from the first step on.
  EXPECT_NEAR(shot.position().z, 5 * 20 * kStepSeconds, 1e-3);
  // Switching to kinematic and back discarded the 20, so this one only falls and z stays at 0.
  EXPECT_NEAR(still.position().z, 0, 1e-6);
  // Activation adds the two colliders to the two body records already there; the bodies must not
  // get second ones.
  EXPECT_EQ(world().recordCount(), 4u);
}

TEST_F(PhysicsRecords, GameCodeUsingAStaleIdGetsASceneErrorAndTheFrameGoesOn) {
  GameObject& ball = sphere("Ball", {0, 5, 0}, 0.5f);
  // The id is copied out while the body lives, since the component cannot be asked once it is
  // destroyed.
  const BodyId id = body(ball).physicsId();
  engine.destroy(ball.ref());
  engine.runFrame();
  auto& user = engine.createObject("User").addComponent<StaleIdUser>();
  user.id = id;
  GameObject& other = sphere("Other", {0, 5, 0}, 0.5f);
  Rigidbody& otherBody = body(other);
  // An assertion rather than an expectation: unless the new body really took the old index, the
  // checks below would prove nothing about reuse.
  ASSERT_EQ(otherBody.physicsId().slot.index, id.slot.index);
  for (int i = 0; i < 3; ++i) engine.runFrame();
  EXPECT_EQ(user.updates, 3);
  // One error for each of the three frames: the failing component is neither switched off nor able
  // to stop the frame.
  EXPECT_EQ(engine.errors().sceneErrorCount(), 3);
  EXPECT_LT(otherBody.velocity().y, 0) << "the body in the reused slot was never pushed up";
}

TEST_F(PhysicsRecords, ManyAddsAndRemovesKeepTheTableAndTheWorldConsistent) {
  box("Ground", {0, -0.5f, 0}, {60, 1, 60});
  // The fixed seed makes each run play the same sequence, so a failure reported for a round can be
  // reproduced.
  std::mt19937 rng(16);
  // Needs n above 0, because the remainder by zero is undefined. The rounds below keep to this by
  // creating something whenever few things are left.
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  std::vector<ObjRef> things;
  // Drops the refs of objects that have died, including those that went with a destroyed parent,
  // and returns how many remain. Call it before indexing into things.
  auto live = [&] {
    std::erase_if(things, [](const ObjRef& o) { return !o.alive(); });
    return things.size();
  };
  int made = 0;
  for (int round = 0; round < 400; ++round) {
    const size_t n = live();
    // With fewer than 4 things the action is always 0, which creates. Otherwise 0 and 1 create,
    // and 2 to 5 destroy, add or remove a body, toggle components, or toggle the object.
    const size_t action = n < 4 ? 0 : pick(6);
    if (action <= 1) {
      // Something new, at the top or under something that is there already.
      const ObjRef parent = n && pick(2) ? things[pick(n)] : ObjRef();
      const std::string name = "Thing" + std::to_string(made++);
      const Vec3 at{static_cast<float>(pick(40)) - 20, 1 + static_cast<float>(pick(6)), 0};
      GameObject& g = pick(2) ? box(name, at, {1, 1, 1}, pick(4) == 0, parent)
                              : sphere(name, at, 0.4f, pick(4) == 0, parent);
      if (pick(2)) body(g, 1, {0, 0, static_cast<float>(pick(5))});
      // The wheel's object is not put in things; the count below finds it as a child of its root.
      if (pick(4) == 0) engine.createObject(name + "Wheel", g.ref()).addComponent<WheelCollider>();
      things.push_back(g.ref());
    } else if (action == 2) {
      engine.destroy(things[pick(n)]);
    } else if (action == 3) {
      GameObject& g = *things[pick(n)];
      if (auto rb = g.getComponent<Rigidbody>()) {
        engine.destroy(*rb);
      } else {
        body(g);
      }
    } else if (action == 4) {
      for (const Ref<Component>& c : things[pick(n)]->getComponentsInChildren<Component>(false)) {
        if (dynamic_cast<Collider*>(c.get()) || dynamic_cast<Rigidbody*>(c.get()))
          c->setEnabled(!c->enabled());
      }
    } else {
      GameObject& g = *things[pick(n)];
      g.setActive(!g.activeSelf());
    }
    // Destruction has to be carried out before the records are counted, and the refs are pruned
    // again afterwards for the same reason.
    engine.runFrame();

    // One record for each physics component that has been used and still exists.
    size_t expected = 1;
    live();
    for (const ObjRef& o : things) {
      if (o->parent()) continue;  // counted with its root
      for (const Ref<Component>& c : o->getComponentsInChildren<Component>(false)) {
        // A component that was never used has an empty id and no record, so it is left out. For
        // the others, a query that does not throw shows that the id still matches its slot.
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->physicsId()) {
          ++expected;
          EXPECT_NO_THROW(world().bodyVelocity(rb->physicsId()));
        } else if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->physicsId()) {
          ++expected;
          EXPECT_NO_THROW(world().colliderBody(col->physicsId()));
        } else if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && w->physicsId()) {
          ++expected;
          EXPECT_NO_THROW(world().wheelBody(w->physicsId()));
        }
      }
    }
    ASSERT_EQ(world().recordCount(), expected) << "round " << round;
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);

  // The world still simulates and answers queries.
  GameObject& probe = sphere("Probe", {25, 5, 25}, 0.5f);
  body(probe);
  steps(150);
  // The ground's top is at -0.5 + 0.5 = 0, so a ball of radius 0.5 comes to rest with its centre
  // at 0.5.
  EXPECT_NEAR(probe.position().y, 0.5f, 0.05f);
  auto hit = world().raycast({25, 10, 25}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &probe);
}

TEST_F(PhysicsRecords, BodiesDestroyedOrSwitchedOffMidStepLeaveTheWorldWhole) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // The ball and the crate both reach 0.5 below their centres, so from 0.6 they start 0.1 above
  // the ground and touch it soon.
  GameObject& ball = sphere("Ball", {0, 0.6f, 0}, 0.5f);
  body(ball, 1, {0, -5, 0});
  GameObject& crate = box("Crate", {3, 0.6f, 0}, {1, 1, 1});
  Rigidbody& crateBody = body(crate, 1, {0, -5, 0});
  // On touching the ground, the ball loses its body and the crate's is switched off, while the
  // step's contacts are still being delivered.
  ball.getComponent<ContactLog>()->onContact = [&](const ContactNote& n) {
    if (n.kind != "collide") return;
    // Looked up anew on each contact, so a further one after the body is gone does nothing.
    if (auto rb = ball.getComponent<Rigidbody>()) engine.destroy(*rb);
  };
  crate.getComponent<ContactLog>()->onContact = [&](const ContactNote& n) {
    if (n.kind == "collide") crateBody.setEnabled(false);
  };
  ASSERT_TRUE(stepUntil([&] { return count("Ball", "collide") > 0 && count("Crate", "collide") > 0; }, 50));
  steps(2);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);

  // The ball's collider stays, static now: it holds still and rays hit it.
  EXPECT_FALSE(ball.getComponent<Rigidbody>());
  EXPECT_FALSE(ball.getComponent<SphereCollider>()->attachedRigidbody());
  const Vec3 held = ball.position();
  steps(10);
  // Compared exactly: a static collider must not drift at all.
  EXPECT_EQ(ball.position(), held);
  auto hit = world().raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &ball);

  // The crate's body is out of the world, and comes back from rest when switched on again.
  EXPECT_EQ(crateBody.velocity(), Vec3{});
  // Moved while its body is off, so switching it on has to start from the new place.
  crate.setPosition({3, 3, 0});
  crateBody.setEnabled(true);
  steps(10);
  EXPECT_LT(crate.position().y, 3);
  EXPECT_LT(crateBody.velocity().y, 0);
  // The crate's callback is still set, so the second landing switches the body off again in
  // mid-step.
  EXPECT_TRUE(stepUntil([&] { return count("Crate", "collide") == 2; }, 100));

  // A new body on the ball takes its collider back.
  ball.getComponent<ContactLog>()->onContact = nullptr;
  // The callback had to be cleared first, or the next touch would destroy this body too. The
  // upward 3 makes one step enough to see it move.
  Rigidbody& again = body(ball, 1, {0, 3, 0});
  steps(1);
  EXPECT_EQ(ball.getComponent<SphereCollider>()->attachedRigidbody().get(), &again);
  EXPECT_GT(ball.position().y, held.y);
}

}  // namespace
}  // namespace pm::test
