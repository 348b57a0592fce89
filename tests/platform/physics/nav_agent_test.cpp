/*
 * Checks how a NavMeshAgent moves its object over physics steps: travel, turning, height above
 * colliders, stopping and resuming. Each test creates an agent through walker(), sets its public
 * fields and a destination, then runs fixed steps and compares position, heading and velocity with
 * values worked out from speed times time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/nav_mesh_agent.h"

namespace pm::test {
namespace {

constexpr float kStep = static_cast<float>(Engine::kFixedStep);

class PhysicsNavAgent : public PhysicsTest {
 protected:
  // The capsule's centre is half its height up, 1.8 / 2 = 0.9, so its bottom is at the object's
  // own position and `at` is where the feet stand.
  NavMeshAgent& walker(Vec3 at) {
    GameObject& g = engine.createObject("Walker");
    g.setPosition(at);
    auto& capsule = g.addComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    return g.addComponent<NavMeshAgent>();
  }
};

TEST_F(PhysicsNavAgent, WalksStraightToTheDestinationFacingItAndStops) {
  NavMeshAgent& agent = walker({0, 0, 0});
  agent.speed = 2;
  agent.angularSpeed = 0;  // face at once
  agent.setDestination({6, 0, 8});
  steps(50);
  GameObject& g = agent.gameObject();
  // 50 steps are one second, so speed 2 covers 2 units; the tolerance allows two steps of travel,
  // 0.08. The path is a 6-8-10 triangle, which gives the heading (0.6, 0.8) and leaves 8 to go.
  EXPECT_NEAR(distance(g.position(), {0, 0, 0}), 2.0f, 2 * kStep * 2);
  EXPECT_NEAR(g.forward().x, 0.6f, 1e-4);
  EXPECT_NEAR(g.forward().z, 0.8f, 1e-4);
  EXPECT_NEAR(agent.velocity().length(), 2, 1e-3);
  EXPECT_NEAR(agent.remainingDistance(), 8, 2 * kStep * 2);
  steps(250);
  EXPECT_NEAR(distance(g.position(), {6, 0, 8}), 0, 1e-3);
  EXPECT_EQ(agent.velocity(), Vec3{});
  EXPECT_NEAR(g.up().y, 1, 1e-6);

  agent.stoppingDistance = 1;
  agent.setDestination({0, 0, 8});
  steps(300);
  EXPECT_NEAR(agent.remainingDistance(), 1, 1e-3);
}

TEST_F(PhysicsNavAgent, TurnsNoFasterThanItsAngularSpeed) {
  NavMeshAgent& agent = walker({0, 0, 0});
  agent.angularSpeed = 90;
  // Nearly standing still, so the heading to the target stays the same while it turns.
  agent.speed = 0.01f;
  agent.setDestination({0, 0, -10});  // right behind it
  steps(50);                          // half a turn at 90°/s takes two seconds
  float yaw = std::atan2(agent.gameObject().forward().x, agent.gameObject().forward().z) * 180 / 3.14159265f;
  // The target is exactly behind, so a turn either way is accepted.
  EXPECT_NEAR(std::fabs(yaw), 90, 2);
  steps(60);
  EXPECT_NEAR(agent.gameObject().forward().z, -1, 1e-4);
}

TEST_F(PhysicsNavAgent, KeepsBaseOffsetOverTheGroundAndHoldsWhenStopped) {
  box("Street", {0, -0.5f, 0}, {100, 1, 100});
  box("Kerb", {0, 0.1f, 5}, {4, 0.2f, 2});  // top at 0.2, from z 4 to 6
  NavMeshAgent& agent = walker({0, 3, 0});
  agent.baseOffset = 0.05f;
  agent.setDestination({0, 0, 10});
  steps(5);
  GameObject& g = agent.gameObject();
  // Ground height plus baseOffset: 0 + 0.05 on the street, 0.2 + 0.05 on the kerb.
  EXPECT_NEAR(g.position().y, 0.05f, 1e-4);  // dropped to the street
  ASSERT_TRUE(stepUntil([&] { return g.position().z > 5; }, 200));
  EXPECT_NEAR(g.position().y, 0.25f, 1e-4);  // up on the kerb
  agent.isStopped = true;
  Vec3 held = g.position();
  steps(20);
  EXPECT_EQ(g.position(), held);
  EXPECT_EQ(agent.velocity(), Vec3{});
  agent.isStopped = false;
  ASSERT_TRUE(stepUntil([&] { return g.position().z > 7; }, 200));
  EXPECT_NEAR(g.position().y, 0.05f, 1e-4);
  // Past the street's end there is nothing below: it keeps its height.
  agent.setDestination({0, 0, 60});
  // The street is 100 long around the origin and ends at z 50.
  ASSERT_TRUE(stepUntil([&] { return g.position().z > 55; }, 2000));
  EXPECT_NEAR(g.position().y, 0.05f, 1e-4);
}

}  // namespace
}  // namespace pm::test
