#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace pm::test {
namespace {

class PhysicsContacts : public PhysicsTest {
 protected:
  void SetUp() override { world().setGravity({0, 0, 0}); }

  // A ball that sits inside a 2-unit trigger zone at the origin.
  GameObject& ballInZone() {
    box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.25f);
    body(ball);
    return ball;
  }
};

TEST_F(PhysicsContacts, TriggerEntersOnceStaysEveryStepAndExitsOnSeparation) {
  box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& ball = sphere("Ball", {-3, 0, 0}, 0.25f);
  body(ball, 1, {5, 0, 0});  // 0.1 units a step
  ASSERT_TRUE(stepUntil([&] { return ball.position().x > 3; }, 200));

  for (const std::string who : {"Zone", "Ball"}) {
    SCOPED_TRACE(who);
    auto enters = notesOf(who, "enter");
    auto exits = notesOf(who, "exit");
    auto stays = notesOf(who, "stay");
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    // A stay on every step strictly between enter and exit, none outside.
    ASSERT_EQ(stays.size(), exits[0].step - enters[0].step - 1);
    for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i].step, enters[0].step + 1 + i);
    EXPECT_EQ(enters[0].other, who == "Zone" ? "Ball" : "Zone");
  }
  // The zone's edge is at 1, the ball's radius 0.25: overlap begins at -1.25 and ends at 1.25;
  // the report may trail the ball by up to two steps of travel.
  auto zone = notesOf("Zone");
  EXPECT_NEAR(zone.front().otherPosition.x, -1.25f + 0.1f, 0.11f);
  EXPECT_NEAR(zone.back().otherPosition.x, 1.25f + 0.1f, 0.11f);
  // Each side is told the other's collider.
  EXPECT_TRUE(zone.front().collider == ball.getComponent<SphereCollider>());
  EXPECT_TRUE(notesOf("Ball").front().collider == engine.find("Zone")->getComponent<BoxCollider>());
}

TEST_F(PhysicsContacts, NothingIsReportedWhileTimeIsFrozen) {
  ballInZone();
  engine.setTimeScale(0);
  for (int i = 0; i < 30; ++i) engine.runFrame();
  EXPECT_EQ(world().stepCount(), 0u);
  EXPECT_TRUE(notes.empty());
  engine.setTimeScale(1);
  steps(1);
  EXPECT_EQ(count("Zone", "enter"), 1);
  EXPECT_EQ(count("Ball", "enter"), 1);
}

TEST_F(PhysicsContacts, ExitWhenOneSideGoesAway) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> remove;
    const char* otherSeen;  // what the zone's exit names as the other
  };
  std::vector<Case> cases = {
      {"collider disabled", [](GameObject& b) { b.getComponent<SphereCollider>()->setEnabled(false); },
       "Ball"},
      {"object deactivated", [](GameObject& b) { b.setActive(false); }, "Ball"},
      {"object destroyed", [this](GameObject& b) { engine.destroy(b.ref()); }, ""},
      // Without its body the ball is a static collider, and two static ones never report.
      {"body disabled", [](GameObject& b) { b.getComponent<Rigidbody>()->setEnabled(false); }, "Ball"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (GameObject* g : {engine.find("Zone").get(), engine.find("Ball").get()}) {
      if (g) engine.destroy(g->ref());
    }
    engine.runFrame();
    notes.clear();
    GameObject& ball = ballInZone();
    steps(3);
    ASSERT_EQ(count("Zone", "enter"), 1);
    c.remove(ball);
    steps(3);
    auto exits = notesOf("Zone", "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].other, c.otherSeen);
    auto stays = notesOf("Zone", "stay");
    ASSERT_FALSE(stays.empty());
    EXPECT_LT(stays.back().step, exits[0].step);
  }
}

TEST_F(PhysicsContacts, WhichPairsReport) {
  struct Case {
    const char* name;
    bool aTrigger;
    int aBody;  // 0 none, 1 kinematic, 2 dynamic
    bool bTrigger;
    const char* expected;  // the kind B's log gets, or "" for nothing
  };
  std::vector<Case> cases = {
      {"static solid and static trigger", false, 0, true, ""},
      {"static solid and static solid", false, 0, false, ""},
      {"kinematic solid and static solid", false, 1, false, ""},
      {"kinematic solid and static trigger", false, 1, true, "enter"},
      {"kinematic trigger and static solid", true, 1, false, "enter"},
      {"dynamic solid and static solid", false, 2, false, "collide"},
      {"dynamic solid and static trigger", false, 2, true, "enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (GameObject* g : {engine.find("A").get(), engine.find("B").get()}) {
      if (g) engine.destroy(g->ref());
    }
    engine.runFrame();
    notes.clear();
    GameObject& a = box("A", {0, 0, 0}, {1, 1, 1}, c.aTrigger);
    box("B", {0.9f, 0, 0}, {1, 1, 1}, c.bTrigger);
    if (c.aBody) body(a).setKinematic(c.aBody == 1);
    steps(2);
    auto got = notesOf("B");
    if (*c.expected == 0) {
      EXPECT_TRUE(got.empty()) << got.size() << " notes, first " << got.front().kind;
    } else {
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got.front().kind, c.expected);
      EXPECT_EQ(got.front().other, "A");
    }
  }
}

TEST_F(PhysicsContacts, ChildCollidersReportToTheBodysObjectToo) {
  GameObject& car = engine.createObject("Car");
  car.setPosition({-4, 0, 0});
  car.addComponent<ContactLog>(notes);
  body(car, 1000, {4, 0, 0});
  GameObject& sensor = sphere("Sensor", {-2.5f, 0, 3}, 0.5f, true, car.ref());
  GameObject& bumper = box("Bumper", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, false, car.ref());
  box("Roof", {-4, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, false, car.ref());  // two solids: a compound shape
  box("Cone", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, true);
  box("Wall", {0, 0, 0}, {0.5f, 2, 2});
  steps(50);

  auto hasNote = [&](const std::string& who, const std::string& kind, const std::string& other) {
    for (const ContactNote& n : notesOf(who, kind)) {
      if (n.other == other) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasNote("Sensor", "enter", "Cone"));
  EXPECT_TRUE(hasNote("Car", "enter", "Cone"));
  EXPECT_TRUE(hasNote("Bumper", "collide", "Wall"));
  EXPECT_TRUE(hasNote("Car", "collide", "Wall"));
  // The other side hears from the child collider itself, not from the body's object.
  auto cone = notesOf("Cone", "enter");
  ASSERT_EQ(cone.size(), 1u);
  EXPECT_EQ(cone[0].other, "Sensor");
  EXPECT_TRUE(cone[0].collider == sensor.getComponent<SphereCollider>());
  auto wall = notesOf("Wall", "collide");
  ASSERT_EQ(wall.size(), 1u);
  EXPECT_EQ(wall[0].other, "Bumper");
  EXPECT_TRUE(wall[0].collider == bumper.getComponent<BoxCollider>());
  // The car's object itself has no collider: it gets each contact once, not once per child.
  EXPECT_EQ(count("Car", "collide"), 1);
  EXPECT_EQ(count("Car", "enter"), 1);
}

// Damage and sounds key off the impact speed, so the speed at the contact must be the approach
// speed, not what is left after the solver stopped the body.
TEST_F(PhysicsContacts, CollisionCarriesTheApproachSpeedAroundAThreshold) {
  constexpr float kThreshold = 1.0f;
  struct Case {
    float moverSpeed;
    float wallSpeed;  // the wall is a dynamic body coming the other way when non-zero
    bool hard;
  };
  std::vector<Case> cases = {{0.5f, 0, false}, {0.99f, 0, false},   {1.0f, 0, true},
                             {2.0f, 0, true},  {0.5f, -0.5f, true}, {0.4f, -0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mover " << c.moverSpeed << " wall " << c.wallSpeed);
    for (GameObject* g : {engine.find("Mover").get(), engine.find("Wall").get()}) {
      if (g) engine.destroy(g->ref());
    }
    engine.runFrame();
    notes.clear();
    GameObject& mover = box("Mover", {-1.0f, 0, 0}, {1, 1, 1});
    body(mover, 1, {c.moverSpeed, 0, 0});
    GameObject& wall = box("Wall", {-0.2f, 0, 0}, {0.2f, 3, 3});  // 0.2 ahead of the mover
    if (c.wallSpeed != 0) body(wall, 1, {c.wallSpeed, 0, 0});
    ASSERT_TRUE(stepUntil([&] { return count("Wall", "collide") > 0; }, 100));
    auto hit = notesOf("Mover", "collide");
    ASSERT_EQ(hit.size(), 1u);
    Vec3 rel = hit[0].relativeVelocity;
    EXPECT_FLOAT_EQ(rel.x, c.moverSpeed - c.wallSpeed);
    EXPECT_NEAR(rel.y, 0, 1e-5);
    EXPECT_NEAR(rel.z, 0, 1e-5);
    EXPECT_EQ(rel.length() >= kThreshold, c.hard);
    auto back = notesOf("Wall", "collide");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FLOAT_EQ(back[0].relativeVelocity.x, -rel.x);
  }
}

TEST_F(PhysicsContacts, ProjectileAtThreeHundredHitsAThinBox) {
  world().setGravity({0, -9.81f, 0});
  GameObject& target = box("Target", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
  GameObject& shot = sphere("Shot", {-20, 1, 0}, 0.05f);
  body(shot, 0.05f, {300, 0, 0});  // 6 units a step: twelve times the box's depth
  steps(10);
  EXPECT_LT(shot.position().x, -0.25f + 0.05f);
  auto hits = notesOf("Target", "collide");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].other, "Shot");
  EXPECT_GT(hits[0].relativeVelocity.x, -310);
  EXPECT_LT(hits[0].relativeVelocity.x, -290);  // the box's view: the shot comes at it
  EXPECT_EQ(target.position().x, 0);
}

// The blocker moves into the shot's path right before the step that sweeps the shot across it:
// the shot is slowed in that step, as by a box that had always been there.
TEST_F(PhysicsContacts, ProjectileMeetsABoxMovedIntoItsPathJustBeforeTheStep) {
  GameObject& blocker = box("Blocker", {0, 1, 50}, {0.5f, 0.5f, 0.5f});
  body(blocker).setKinematic(true);
  GameObject& shot = sphere("Shot", {-20, 1, 0}, 0.05f);
  Rigidbody& rb = body(shot, 0.05f, {300, 0, 0});
  steps(3);  // at x = -2: the next step goes to +4
  ASSERT_NEAR(shot.position().x, -2, 1e-3);
  blocker.setPosition({0, 1, 0});
  steps(1);
  EXPECT_LT(shot.position().x, -0.25f + 0.05f);
  EXPECT_LT(rb.velocity().x, 150);
  steps(2);
  EXPECT_EQ(count("Blocker", "collide"), 1);
}

TEST_F(PhysicsContacts, ReceiversMayDestroyAndDisableDuringDelivery) {
  // Both balls enter the zone in the same step. On the first enter the zone destroys A and
  // switches its own collider off; the rest of that step's deliveries must still go right.
  GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  body(sphere("A", {0, 0.5f, 0}, 0.25f));
  body(sphere("B", {0, -0.5f, 0}, 0.25f));
  zone.getComponent<ContactLog>()->onContact = [&](const ContactNote& n) {
    if (n.kind != "enter" || !zone.getComponent<BoxCollider>()->enabled()) return;
    GameObject& a = *engine.find("A");
    a.getComponent<Rigidbody>()->setVelocity({0, 100, 0});
    engine.destroy(a.ref());
    zone.getComponent<BoxCollider>()->setEnabled(false);
  };
  steps(3);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
  EXPECT_EQ(count("Zone", "enter"), 2);
  EXPECT_EQ(count("Zone", "stay"), 0);
  // Next step the zone is gone for B, and A is gone for the zone.
  auto exits = notesOf("Zone", "exit");
  ASSERT_EQ(exits.size(), 2u);
  EXPECT_NE(exits[0].other, exits[1].other);
  for (const ContactNote& e : exits) EXPECT_TRUE(e.other == "B" || e.other.empty()) << e.other;
  auto b = notesOf("B");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].kind, "enter");
  EXPECT_EQ(b[1].kind, "exit");
  EXPECT_FALSE(engine.find("A"));
}

}  // namespace
}  // namespace pm::test
