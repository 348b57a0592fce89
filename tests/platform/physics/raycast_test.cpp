/*
 * Checks raycasts against a fixed scene of a wall, a trigger in front of it, a distant box and a
 * body with two child colliders. One test runs a table of rays and compares object, distance,
 * point and normal; the other checks when the world notices colliders that were added, disabled or
 * moved.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace pm::test {
namespace {

class PhysicsRaycast : public PhysicsTest {
 protected:
  // Expected distances come from the box faces, centre minus or plus half the depth: the wall's
  // near face is at 10 - 0.5 = 9.5, the zone's at 4.5, the far box's at -3000 + 2 = -2998.
  void SetUp() override {
    world().setGravity({0, 0, 0});
    box("Wall", {0, 0, 10}, {4, 4, 1});
    box("Zone", {0, 0, 5}, {4, 4, 1}, true);
    box("Far", {0, 0, -3000}, {4, 4, 4});
    // A body of two child colliders, left of the wall.
    GameObject& truck = engine.createObject("Truck");
    truck.setPosition({-10, 0, 0});
    body(truck);
    // Along z the cab ends at 1.5 and the bed at -3.5, so rays from z 10 and -10 travel 8.5 and
    // 6.5. A hit names the child, not the truck.
    box("Cab", {-10, 0, 1}, {2, 2, 1}, false, truck.ref());
    box("Bed", {-10, 0, -2}, {2, 1, 3}, false, truck.ref());
  }
};

TEST_F(PhysicsRaycast, HitsAndMisses) {
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    RaycastOptions options;
    const char* object;  // nullptr: a miss
    float distance;
    Vec3 normal;
  };
  RaycastOptions triggers;
  triggers.hitTriggers = true;
  RaycastOptions notTheWall;
  notTheWall.ignore = engine.find("Wall");
  const float kNone = PhysicsWorld::kUnlimited;
  std::vector<Case> cases = {
      {"straight at the wall, through the trigger",
       {0, 0, 0},
       {0, 0, 1},
       kNone,
       {},
       "Wall",
       9.5f,
       {0, 0, -1}},
      {"direction need not be unit length", {0, 1, 0}, {0, 0, 7}, kNone, {}, "Wall", 9.5f, {0, 0, -1}},
      {"triggers on request", {0, 0, 0}, {0, 0, 1}, kNone, triggers, "Zone", 4.5f, {0, 0, -1}},
      {"too short", {0, 0, 0}, {0, 0, 1}, 9.0f, {}, nullptr, 0, {}},
      {"just long enough", {0, 0, 0}, {0, 0, 1}, 9.6f, {}, "Wall", 9.5f, {0, 0, -1}},
      {"pointing away", {0, 0, 0}, {0, 1, 0}, kNone, {}, nullptr, 0, {}},
      {"ignored object", {0, 0, 0}, {0, 0, 1}, kNone, notTheWall, nullptr, 0, {}},
      {"unlimited reaches far", {0, 0, 0}, {0, 0, -1}, kNone, {}, "Far", 2998.0f, {0, 0, 1}},
      {"the child collider that was hit", {-10, 0, 10}, {0, 0, -1}, kNone, {}, "Cab", 8.5f, {0, 0, 1}},
      {"the other child collider", {-10, 0, -10}, {0, 0, 1}, kNone, {}, "Bed", 6.5f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = world().raycast(c.origin, c.direction, c.maxDistance, c.options);
    if (!c.object) {
      EXPECT_FALSE(hit) << "hit " << hit->object->name();
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.object);
    EXPECT_TRUE(hit->collider == hit->object->getComponent<BoxCollider>());
    // The tolerance grows with the distance: about 0.01 at 9.5, about 3 at 2998.
    EXPECT_NEAR(hit->distance, c.distance, 1e-3 * c.distance);
    // Distance is in world units whatever the length of the direction, so {0, 0, 7} must be
    // normalized before the hit point is worked out.
    Vec3 dir = c.direction.normalized();
    EXPECT_NEAR(distance(hit->point, c.origin + dir * c.distance), 0, 1e-3 * c.distance);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4);
  }
}

// No step runs before the first two rays: adding or disabling a collider must show at once. The
// post's near face is at 2 - 0.5 = 1.5.
TEST_F(PhysicsRaycast, SeesWhatWasAddedOrRemovedSinceTheLastStep) {
  GameObject& post = box("Post", {0, 0, 2}, {1, 1, 1});
  auto hit = world().raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, post.ref());
  post.getComponent<BoxCollider>()->setEnabled(false);
  hit = world().raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Wall");
  // Moves wait for a step or an explicit sync.
  post.getComponent<BoxCollider>()->setEnabled(true);
  steps(1);
  post.setPosition({0, 0, 3});
  // The post now stands at 3, yet the ray still meets the old face at 1.5; after the sync it finds
  // 3 - 0.5 = 2.5.
  EXPECT_NEAR(world().raycast({0, 0, 0}, {0, 0, 1})->distance, 1.5f, 1e-3);
  world().syncTransforms();
  EXPECT_NEAR(world().raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f, 1e-3);
}

}  // namespace
}  // namespace pm::test
