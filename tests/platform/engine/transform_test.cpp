/*
 * Builds a three-level chain of objects, then sends a point to world space and back through the
 * lowest one and turns that one to a given world rotation.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

// Down a scaled, rotated chain the pose's inverse undoes transformPoint, and setRotation lands
// the world rotation asked for.
TEST(Transform, WorldPoseInvertsDownAScaledRotatedChain) {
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

  const Vec3 local{0.25f, -3, 4};
  const Vec3 back = c.worldPose().inverseTransformPoint(c.transformPoint(local));
  EXPECT_NEAR(distance(back, local), 0.0f, 1e-4f);
  // The local origin has to land on the object's own world position.
  EXPECT_NEAR(distance(c.position(), c.transformPoint({})), 0.0f, 1e-5f);

  const Quat q = Quat::euler(5, 170, 0);
  c.setRotation(q);
  // The dot product of two unit vectors is 1 when they point the same way; forward and up together
  // leave no turn about either axis undetected.
  EXPECT_NEAR(dot(c.forward(), q.forward()), 1.0f, 1e-5f);
  EXPECT_NEAR(dot(c.up(), q.up()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace pm::test
