/*
 * Checks how a pedestrian walks its loop of nodes, stands still and is bumped or knocked down.
 * Most tests let the physics run step by step and then read the controller's state, its animation
 * triggers and its position; some hand it a trigger or collision event directly, to control
 * exactly what it sees. Fifty steps make one second, and the walking speed is about one unit per
 * second, which is where the step counts and distances come from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/traffic/s_pedestrain_controller.h"
#include "platform/anim/animator.h"
#include "traffic_fixture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

class PedestrianTest : public TrafficTest {
 protected:
  PedestrianTest() {
    ground();
    manager({}, 200);
  }
  // A pedestrian on `loop` (on the ground) at the node before `startIndex`.
  S_PedestrainController& walker(const std::vector<Vec3>& loop, int startIndex) {
    S_PedestrainController* made = nullptr;
    engine.build([&] {
      GameObject& path = layOutPath(engine, "Walk", loop);
      PedestrianSetup s;
      // Adding the size before taking 1 keeps the unsigned sum from wrapping below zero and lets
      // node 0 follow the last one. With five nodes, startIndex 3 gives (3 + 5 - 1) % 5 = 2, and
      // startIndex 0 gives 4.
      const Vec3 from = loop[(static_cast<size_t>(startIndex) + loop.size() - 1) % loop.size()];
      s.position = from;
      s.rotation = Quat::lookRotation(loop[static_cast<size_t>(startIndex)] - from);
      s.path = path.ref();
      s.startNode = path.child(startIndex);
      made = &buildPedestrian(engine, s);
    });
    return *made;
  }
  Animator& animator(S_PedestrainController& p) { return *p.getComponent<Animator>(); }
  // Counts the line of dots that the controller logs when it sets off again after a stop in the
  // zone; a first start does not write it.
  int walkLogs() const {
    const auto& lines = engine.log().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "........"));
  }
  // The vertical part is dropped so that falling or settling on the ground does not count as
  // walking.
  float horizontalSpeed(S_PedestrainController& p) {
    Vec3 v = p.getComponent<Rigidbody>()->velocity();
    v.y = 0;
    return v.length();
  }
};

TEST_F(PedestrianTest, WalksItsLoopFromTheStartNodeAtWalkingSpeed) {
  // Five nodes; the walk starts at Path_3.
  S_PedestrainController& p = walker({{0, 0, 0}, {8, 0, 0}, {12, 0, 6}, {8, 0, 12}, {0, 0, 12}}, 3);
  ASSERT_EQ(p.currentNode, 3);
  std::vector<int> visited{p.currentNode};
  float fastest = 0;
  // A node is noted only when it changes, so seven entries cover more than one round and show the
  // wrap from 4 to 0. Reaching them takes about 50 units of walking, near 50 seconds, well within
  // the limit of 120. The first second is left out of the speed check while the figure gets going.
  stepUntil(
      [&] {
        if (p.currentNode != visited.back()) visited.push_back(p.currentNode);
        if (engine.time() > 1) fastest = std::max(fastest, horizontalSpeed(p));
        return visited.size() >= 7;
      },
      50 * 120);
  EXPECT_THAT(visited, ElementsAre(3, 4, 0, 1, 2, 3, 4));
  EXPECT_NEAR(fastest, 1.0f, 0.05f);
  EXPECT_EQ(animator(p).triggerCount("walk"), 1);
  EXPECT_EQ(animator(p).triggerCount("idle"), 0);
  EXPECT_FALSE(p.isStop);
  // It faces the node it walks to.
  const Vec3 ahead =
      (p.nodes[static_cast<size_t>(p.currentNode)]->position() - p.gameObject().position()).normalized();
  EXPECT_GT(dot(p.gameObject().forward(), ahead), 0.99f);
  EXPECT_EQ(sceneErrors(), 0);
}

TEST_F(PedestrianTest, StopsOutsideTheZoneEveryStepAndWalksOnToTheSameNodeWhenItReturns) {
  S_PedestrainController& p = walker({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 1);
  steps(100);  // half-way along the first side
  ASSERT_FALSE(p.isStop);
  const int heading = p.currentNode;
  Animator& anim = animator(p);

  GameObject& zone = engine.findObjectOfType<S_TrafficManager>()->gameObject();
  zone.setPosition({1000, 0, 0});
  step();  // the zone follows its manager at the end of this frame
  EXPECT_FALSE(p.isStop);
  // Exactly ten idle triggers are expected below, so the step before this one must not have set
  // any: the zone had not moved yet when the pedestrian looked.
  steps(10);
  EXPECT_TRUE(p.isStop);
  EXPECT_EQ(p.animation_State, "idle");
  EXPECT_EQ(anim.triggerCount("idle"), 10) << "the idle trigger is set on every step outside";
  steps(50);
  EXPECT_LT(horizontalSpeed(p), 0.05f) << "no longer driven, it comes to rest";
  const Vec3 stoodAt = p.gameObject().position();
  EXPECT_EQ(p.currentNode, heading);
  EXPECT_EQ(walkLogs(), 0);

  zone.setPosition({});
  // Two steps are needed: during the first the zone is still far away and catches up at the end of
  // the frame, and in the second the pedestrian finds itself inside.
  steps(2);
  EXPECT_FALSE(p.isStop);
  EXPECT_EQ(p.animation_State, "walk");
  EXPECT_EQ(walkLogs(), 1);
  steps(50);
  EXPECT_EQ(walkLogs(), 1) << "the line is written once, when it sets off again";
  EXPECT_EQ(p.currentNode, heading);
  const Vec3 node = p.nodes[static_cast<size_t>(heading)]->position();
  EXPECT_LT(distance(p.gameObject().position(), node), distance(stoodAt, node) - 0.5f);
}

TEST_F(PedestrianTest, StandsInATriggerUntilItLeavesIt) {
  S_PedestrainController& p = walker({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 1);
  GameObject& zone = engine.createObject("Crossing");
  // The box reaches from x = 5 to x = 7 across the path, so a figure starting at 0 meets it after
  // about five seconds, half of the 500 steps allowed.
  zone.setPosition({6, 1, 0});
  auto& box = zone.addComponent<BoxCollider>();
  box.setSize({2, 2, 4});
  box.setTrigger(true);

  ASSERT_TRUE(stepUntil([&] { return p.intrigger; }, 500));
  steps(100);
  EXPECT_TRUE(p.isStop);
  const Vec3 stoodAt = p.gameObject().position();
  EXPECT_LT(stoodAt.x, 6.0f) << "it stopped just inside";
  steps(100);
  EXPECT_NEAR(distance(p.gameObject().position(), stoodAt), 0.0f, 0.01f);

  // Switching the trigger off has to count as leaving it, or the figure would stand there for
  // good.
  zone.setActive(false);
  step();
  EXPECT_FALSE(p.isStop);
  EXPECT_FALSE(p.intrigger);
  steps(100);
  EXPECT_GT(p.gameObject().position().x, stoodAt.x + 1.5f);
  EXPECT_EQ(walkLogs(), 0) << "leaving a trigger sets it walking without the restart line";
}

TEST_F(PedestrianTest, LeavingAnyTriggerSetsItWalkingEvenInsideAnother) {
  S_PedestrainController& p = walker({{0, 0, 0}, {20, 0, 0}}, 1);
  step();
  GameObject& a = engine.createObject("A");
  GameObject& b = engine.createObject("B");
  GameObject& self = p.gameObject();
  engine.deliverTrigger(self, TriggerPhase::Stay, Contact{a.ref(), {}, {}});
  engine.deliverTrigger(self, TriggerPhase::Stay, Contact{b.ref(), {}, {}});
  // The controller keeps a flag, not a count of triggers: leaving A clears it although B still
  // holds the figure, and the next Stay from B stops it again.
  engine.deliverTrigger(self, TriggerPhase::Exit, Contact{a.ref(), {}, {}});
  EXPECT_FALSE(p.isStop);
  EXPECT_FALSE(p.intrigger);
  engine.deliverTrigger(self, TriggerPhase::Stay, Contact{b.ref(), {}, {}});
  EXPECT_TRUE(p.isStop);
}

// Bumps by relative speed, the other object's tag, whether it moves (has a body) and where it
// touches: at the feet, a fixed thing is the ground.
struct BumpCase {
  const char* tag;
  float speed;
  bool moving;
  bool atFeet;
  enum { Ignored, Hit, KnockedDown } outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BumpCase; a failing row is then named in words.
void PrintTo(const BumpCase& c, std::ostream* os) {
  *os << c.tag << " at " << c.speed << (c.moving ? " moving" : " fixed") << (c.atFeet ? " at the feet" : "");
}

class PedestrianBump : public PedestrianTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(PedestrianBump, IsIgnoredHitOrKnockedDown) {
  const BumpCase& c = GetParam();
  engine.registerTag("Roads");
  S_PedestrainController& p = walker({{0, 0, 0}, {20, 0, 0}}, 1);
  steps(20);
  GameObject& other = engine.createObject("Other");
  other.setTag(c.tag);
  // Ten units up and five to the side, the object cannot touch the figure by itself, and without
  // gravity a moving one stays there. The collision delivered below is therefore the only one with
  // it.
  other.setPosition(p.gameObject().position() + Vec3{0, 10, 5});
  if (c.moving) other.addComponent<Rigidbody>().setUseGravity(false);
  // A knock-down destroys the figure and leaves p dangling, so the handle and the position are
  // taken beforehand; the KnockedDown branch must not use p.
  const ObjRef figure = p.object();
  const Vec3 at = p.gameObject().position();
  const Vec3 point = at + Vec3{0, c.atFeet ? 0.0f : 0.9f, 0};
  engine.deliverCollision(p.gameObject(), Collision{other.ref(), {}, point, {0, 0, c.speed}});

  switch (c.outcome) {
    case BumpCase::Ignored:
      EXPECT_FALSE(p.isStop);
      EXPECT_EQ(animator(p).triggerCount("hit"), 0);
      break;
    case BumpCase::Hit:
      EXPECT_TRUE(p.isStop);
      EXPECT_EQ(animator(p).triggerCount("hit"), 1);
      step();
      EXPECT_FALSE(p.isStop) << "a light bump only holds it until the next step in the zone";
      EXPECT_EQ(walkLogs(), 1);
      break;
    case BumpCase::KnockedDown: {
      EXPECT_FALSE(figure.alive());
      ObjRef doll = engine.find("Ragdoll");
      ASSERT_TRUE(doll.alive());
      EXPECT_EQ(doll->position(), at);
      // The ragdoll takes the figure's place but not its facing, which was along x.
      EXPECT_EQ(doll->rotation(), Quat::identity());
      break;
    }
  }
  EXPECT_EQ(sceneErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PedestrianBump,
                         ::testing::Values(BumpCase{"Untagged", 5.0f, true, false, BumpCase::Ignored},
                                           BumpCase{"traffic", 0.0f, true, false, BumpCase::Hit},
                                           BumpCase{"traffic", 0.999f, true, false, BumpCase::Hit},
                                           BumpCase{"traffic", 1.0f, true, false, BumpCase::KnockedDown},
                                           BumpCase{"Player", 6.0f, true, false, BumpCase::KnockedDown},
                                           // A car's wheel reaches down to the feet: still a car.
                                           BumpCase{"traffic", 3.0f, true, true, BumpCase::KnockedDown},
                                           // The tagged ground, however hard the figure lands on it.
                                           BumpCase{"Roads", 5.0f, false, true, BumpCase::Ignored},
                                           // Walking into a fixed thing above the feet: a wall.
                                           BumpCase{"Roads", 1.0f, false, false, BumpCase::Hit}));

TEST_F(PedestrianTest, StandsOnTheTaggedGroundAndWalksAtItsFullSpeed) {
  // The city's ground is tagged, and the first contact with it comes at falling speed.
  engine.registerTag("Roads");
  engine.find("Ground")->setTag("Roads");
  S_PedestrainController* made = nullptr;
  engine.build([&] {
    GameObject& path = layOutPath(engine, "Walk", {{0, 0, 0}, {40, 0, 0}});
    PedestrianSetup s;
    // With gravity at 9.81, a fall of 0.3 lands at about 2.4, above the knock-down speed of 1, so
    // the figure survives only if the ground is recognised as such.
    s.position = {0, 0.3f, 0};  // dropped onto the ground
    s.rotation = Quat::lookRotation({1, 0, 0});
    s.path = path.ref();
    s.startNode = path.child(1);
    made = &buildPedestrian(engine, s);
  });
  const ObjRef figure = made->object();
  steps(25);
  ASSERT_TRUE(figure.alive()) << "the ground knocked it down";
  const float x = figure->position().x;
  steps(50);
  EXPECT_NEAR(figure->position().x - x, 1.0f, 0.02f) << "one second's walk";
  // Standing (in a trigger), friction brings it to rest rather than letting it slide on.
  GameObject& sensor = engine.createObject("Sensor");
  // One Stay without an Exit is enough to keep it standing for the 50 steps that follow.
  engine.deliverTrigger(*figure, TriggerPhase::Stay, Contact{sensor.ref(), {}, {}});
  steps(50);
  ASSERT_TRUE(made->isStop);
  EXPECT_LT(horizontalSpeed(*made), 0.05f);
  EXPECT_EQ(sceneErrors(), 0);
}

TEST_F(PedestrianTest, ATrafficCarRunningIntoAPedestrianLeavesARagdoll) {
  GameObject* path = nullptr;
  S_Traffic_CarController* car = nullptr;
  engine.build([&] {
    path = &layOutPath(engine, "Lane", {{0, 0.5f, 0}, {0, 0.5f, 200}});
    TrafficCarSetup s;
    s.position = {0, s.body.rideHeight(), 0};
    s.path = path->ref();
    s.startNode = path->child(1);
    car = &buildTrafficCar(engine, s);
  });
  // Standing in the lane, across the car's way (a lasting trigger stay keeps it standing).
  S_PedestrainController& p = walker({{-3, 0, 30}, {3, 0, 30}}, 1);
  // The figure is destroyed by the crash this test waits for, so the wait watches a handle instead
  // of the reference.
  const ObjRef figure = p.object();
  ASSERT_TRUE(stepUntil([&] { return !figure.alive(); }, 50 * 20));
  ObjRef doll = engine.find("Ragdoll");
  ASSERT_TRUE(doll.alive());
  EXPECT_NEAR(doll->position().z, 30.0f, 1.5f);
  EXPECT_GT(car->currSpeed, 10.0f) << "the car did not brake for an untagged figure";
}

}  // namespace
}  // namespace pm::test
