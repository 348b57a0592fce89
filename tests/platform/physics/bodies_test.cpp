#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace pm::test {
namespace {

using PhysicsBodies = PhysicsTest;

constexpr float kStep = static_cast<float>(Engine::kFixedStep);

TEST_F(PhysicsBodies, FallUnderGravityAndLandOnStaticBoxes) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = box("Crate", {0, 10, 0}, {1, 1, 1});
  body(crate, 5);
  GameObject& balloon = sphere("Balloon", {3, 10, 0}, 0.5f);
  body(balloon).setUseGravity(false);
  steps(50);  // one second
  // Semi-implicit Euler: after n steps the drop is g h² n(n+1)/2.
  EXPECT_NEAR(crate.position().y, 10 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3);
  EXPECT_NEAR(crate.getComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3);
  EXPECT_EQ(balloon.position().y, 10);
  steps(150);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);  // resting on the ground
  EXPECT_NEAR(crate.getComponent<Rigidbody>()->velocity().length(), 0, 0.05f);
}

// A ground box stands as a plane at its top face: what lands on it rests where it would on the box,
// rays meet the face, and only a solid static box is built so.
TEST_F(PhysicsBodies, AGroundBoxIsItsTopFaceWithoutEnd) {
  GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.getComponent<BoxCollider>()->setGround(true);
  GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  body(crate, 5);
  GameObject& beyond = box("Beyond", {40, 3, 0}, {1, 1, 1});  // past the box's own edge
  body(beyond, 5);
  GameObject& carried = box("Carried", {5, 3, 0}, {1, 1, 1});  // a body's own box stays a box
  carried.getComponent<BoxCollider>()->setGround(true);
  body(carried, 5);
  GameObject& zone = box("Zone", {-5, 0.5f, 0}, {2, 2, 2}, true);
  zone.getComponent<BoxCollider>()->setGround(true);  // a trigger stays a box too
  steps(150);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(beyond.position().y, 0.5f, 0.02f) << "the ground has no edge";
  EXPECT_NEAR(carried.position().y, 0.5f, 0.02f);
  EXPECT_EQ(count("Zone", "enter"), 0) << "nothing came near the zone: it did not become a plane";

  auto hit = world().raycast({3, 10, 3}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &ground);
  EXPECT_NEAR(hit->point.y, 0, 1e-3);
  EXPECT_NEAR(hit->normal.y, 1, 1e-3);
  // From below it is met too, facing the ray, and a slanting ray where the line crosses it.
  hit = world().raycast({3, -10, 3}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0, 1e-3);
  EXPECT_NEAR(hit->normal.y, -1, 1e-3);
  hit = world().raycast({-30, 4, 0}, {3, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -18, 1e-3);
  EXPECT_NEAR(hit->distance, std::sqrt(160.0f), 1e-3);
  EXPECT_FALSE(world().raycast({3, 10, 3}, {0, -1, 0}, 9.5f)) << "short of the ground";
}

TEST_F(PhysicsBodies, KinematicStopsDeadFollowsItsTransformAndIsReleasedFromRest) {
  GameObject& lift = box("Lift", {0, 5, 0}, {2, 0.2f, 2});
  Rigidbody& rb = body(lift, 10);
  steps(20);
  ASSERT_LT(rb.velocity().y, -3);
  rb.setKinematic(true);
  EXPECT_EQ(rb.velocity(), Vec3{});  // at once, before any step
  const Vec3 held = lift.position();
  steps(20);
  EXPECT_EQ(lift.position(), held);
  EXPECT_EQ(rb.velocity(), Vec3{});
  rb.setVelocity({0, 50, 0});  // ignored while kinematic
  steps(5);
  EXPECT_EQ(lift.position(), held);

  // It follows game code: a ball dropped where the lift was moved lands on it.
  lift.setPosition({10, 2, 0});
  GameObject& ball = sphere("Ball", {10, 4, 0}, 0.25f);
  body(ball);
  steps(100);
  EXPECT_EQ(lift.position(), (Vec3{10, 2, 0}));
  EXPECT_NEAR(ball.position().y, 2 + 0.1f + 0.25f, 0.02f);

  // Released, it falls from rest (not with the speed it had when it was caught).
  rb.setKinematic(false);
  steps(1);
  EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-3);
  steps(10);
  EXPECT_LT(lift.position().y, 2);
}

TEST_F(PhysicsBodies, DeactivationTakesABodyOutOfTheWorldAndActivationBringsItBack) {
  box("Zone", {0, 0, 0}, {4, 40, 4}, true);
  GameObject& crate = box("Crate", {0, 10, 0}, {1, 1, 1});
  body(crate);
  steps(10);
  ASSERT_EQ(count("Zone", "enter"), 1);
  auto hitsCrate = [&] {
    auto hit = world().raycast({-10, crate.position().y, 0}, {1, 0, 0});
    return hit && hit->object == crate.ref();
  };
  ASSERT_TRUE(hitsCrate());

  crate.setActive(false);
  const Vec3 frozen = crate.position();
  EXPECT_FALSE(hitsCrate());
  steps(20);
  EXPECT_EQ(crate.position(), frozen);
  EXPECT_EQ(count("Zone", "exit"), 1);
  EXPECT_EQ(count("Crate", "exit"), 0);  // its components are off

  crate.setActive(true);
  EXPECT_TRUE(hitsCrate());
  EXPECT_EQ(crate.getComponent<Rigidbody>()->velocity(), Vec3{});  // back at rest
  steps(10);
  EXPECT_LT(crate.position().y, frozen.y - 0.1f);
  EXPECT_EQ(count("Zone", "enter"), 2);
  EXPECT_EQ(count("Crate", "enter"), 2);
}

TEST_F(PhysicsBodies, GameCodeTeleportsADynamicBodyAndItKeepsItsVelocity) {
  world().setGravity({0, 0, 0});
  GameObject& puck = sphere("Puck", {0, 0, 0}, 0.5f);
  body(puck, 1, {10, 0, 0});
  steps(5);
  EXPECT_NEAR(puck.position().x, 1, 1e-4);
  puck.setPosition({0, 0, 50});
  steps(5);
  EXPECT_NEAR(puck.position().x, 1, 1e-4);
  EXPECT_NEAR(puck.position().z, 50, 1e-4);
}

// Colliders and bodies come and go in any order; each collider belongs to its nearest body.
TEST_F(PhysicsBodies, CollidersFindTheirNearestBodyWhateverTheOrder) {
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  // Collider first, body added to the same object later.
  GameObject& a = box("A", {0, 5, 0}, {1, 1, 1});
  steps(1);
  body(a);
  // Child collider first, body added to the parent later.
  GameObject& b = engine.createObject("B");
  b.setPosition({5, 5, 0});
  box("BPart", {5, 5, 0}, {1, 1, 1}, false, b.ref());
  steps(1);
  body(b);
  // A body on the parent and one on the child: the child keeps its own.
  GameObject& c = engine.createObject("C");
  c.setPosition({10, 5, 0});
  body(c).setKinematic(true);
  GameObject& cPart = box("CPart", {10, 5, 0}, {1, 1, 1}, false, c.ref());
  body(cPart);
  steps(100);
  EXPECT_NEAR(a.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
  EXPECT_EQ(c.position().y, 5);
  EXPECT_NEAR(cPart.position().y, 0.5f, 0.02f);

  // A body that goes leaves its collider static where it stands; a ball lands on it.
  b.getComponent<Rigidbody>()->setEnabled(false);
  GameObject& ball = sphere("Ball", {5, 3, 0}, 0.25f);
  body(ball);
  steps(100);
  EXPECT_NEAR(ball.position().y, 1.25f, 0.02f);
  EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodies, FrozenAxesDoNotTurn) {
  world().setGravity({0, 0, 0});
  GameObject& walker = box("Walker", {0, 0, 0}, {0.5f, 2, 0.5f});
  Rigidbody& rb = body(walker);
  rb.setFreezeRotation(true, false, true);
  rb.setAngularVelocity({1, 2, 3});
  steps(25);
  Vec3 w = rb.angularVelocity();
  EXPECT_NEAR(w.x, 0, 1e-6);
  EXPECT_NEAR(w.z, 0, 1e-6);
  EXPECT_NEAR(w.y, 2, 1e-3);
  // Only the yaw changed: the up axis is still up.
  EXPECT_NEAR(walker.up().y, 1, 1e-5);
  EXPECT_GT(std::fabs(walker.forward().x), 0.5f);
}

TEST_F(PhysicsBodies, ShapeChangesTakeEffect) {
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  body(crate);
  steps(100);
  ASSERT_NEAR(crate.position().y, 0.5f, 0.02f);
  crate.getComponent<BoxCollider>()->setSize({1, 3, 1});
  steps(100);
  EXPECT_NEAR(crate.position().y, 1.5f, 0.02f);
  crate.getComponent<BoxCollider>()->setCenter({0, 1.5f, 0});
  steps(100);
  EXPECT_NEAR(crate.position().y, 0, 0.02f);
  // Scale counts, also when a static collider is rescaled after it is in the world.
  GameObject& step = box("Step", {5, 0, 0}, {1, 1, 1});
  steps(1);
  step.setLocalScale({2, 4, 2});
  GameObject& ball = sphere("Ball", {5, 5, 0}, 0.25f);
  body(ball);
  steps(100);
  EXPECT_NEAR(ball.position().y, 2.25f, 0.02f);
}

}  // namespace
}  // namespace pm::test
