// Ray tests for the physics sources. Bullet's convex ray test stops short of large boxes or
// misses them outright (a long street, a ground slab), so box shapes, alone or in a compound,
// are hit by an exact slab test; a plane (the ground) is met analytically, as Bullet would but
// without its two triangles; Bullet tests the rest. A ray that starts inside a box does not hit
// it.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace pm::physics {

class ExactRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  ExactRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  int hitChild = -1;  // the compound child that was hit, or -1

 protected:
  // Filters: a whole object, then one of its shapes (child -1: the object's only shape).
  virtual bool acceptObject(const btCollisionObject&) const { return true; }
  virtual bool acceptChild(const btCollisionObject&, int /*child*/) { return true; }

 private:
  void testBox(const btCollisionObject& o, int child, const btTransform& frame, const btBoxShape& box);
  void testPlane(const btCollisionObject& o, const btStaticPlaneShape& plane);
};

}  // namespace pm::physics
