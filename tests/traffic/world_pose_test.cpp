/*
 * Builds a chain of three rotated objects, the upper two also scaled, and compares the movers'
 * pose helpers with the objects' own results for reading a pose, setting a world rotation and
 * taking a point back to local space.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "traffic/world_pose.h"

namespace pm::test {
namespace {

// The movers' pose helpers must agree exactly with the scene objects' own transform.
TEST(TrafficWorldPose, MatchesTheSceneObjectsOwnTransformDownAScaledRotatedChain) {
  Engine engine;
  GameObject& a = engine.createObject("A");
  a.setLocalPosition({3, -1, 7});
  a.setLocalRotation(Quat::euler(10, 35, -5));
  a.setLocalScale({2, 2, 2});
  GameObject& b = engine.createObject("B", a.ref());
  b.setLocalPosition({0.5f, 1, -2});
  b.setLocalRotation(Quat::euler(-20, 80, 3));
  b.setLocalScale({1, 0.5f, 1});
  GameObject& c = engine.createObject("C", b.ref());
  c.setLocalPosition({1, 2, 3});
  c.setLocalRotation(Quat::euler(0, -45, 12));

  for (GameObject* g : {&a, &b, &c}) {
    const traffic::WorldPose p = traffic::worldPose(*g);
    EXPECT_EQ(p.position, g->position()) << g->name();
    EXPECT_EQ(p.rotation, g->rotation()) << g->name();
  }

  const Quat q = Quat::euler(5, 170, 0);
  // Twin shares C's parent, so the same world rotation must give both the same local one.
  GameObject& twin = engine.createObject("Twin", b.ref());
  twin.setRotation(q);
  traffic::setWorldRotation(c, q);
  EXPECT_EQ(c.localRotation(), twin.localRotation());

  const Vec3 local{0.25f, -3, 4};
  // Rounding on the way out and back rules out an exact comparison here.
  const Vec3 back = traffic::inverseTransformPoint(traffic::worldPose(c), c.transformPoint(local));
  EXPECT_NEAR(distance(back, local), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace pm::test
