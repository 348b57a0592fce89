/*
 * A closest-hit ray query that works out boxes and planes by formula and leaves other shapes to
 * Bullet. needsCollision(), Bullet's filter call for each object, does those tests itself and
 * returns true only when something remains for Bullet, whose hits then arrive in
 * addSingleResult(). Both paths shorten m_closestHitFraction, so a later hit must be nearer to
 * replace an earlier one.
 */
#include "platform/physics/exact_ray.h"

#include <utility>

namespace pm::physics {

namespace {
const btBoxShape* asBox(const btCollisionShape* s) {
  return s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}
}  // namespace

bool ExactRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
  if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
  const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!acceptObject(o)) return false;
  // Bullet asks before testing an object; boxes are answered here. The callback is not const
  // (only this query's view of it), so recording a hit is fine.
  auto& self = const_cast<ExactRayCallback&>(*this);
  const btCollisionShape* shape = o.getCollisionShape();
  if (const btBoxShape* box = asBox(shape)) {
    if (self.acceptChild(o, -1)) self.testBox(o, -1, o.getWorldTransform(), *box);
    return false;
  }
  if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
    if (self.acceptChild(o, -1)) self.testPlane(o, *static_cast<const btStaticPlaneShape*>(shape));
    return false;
  }
  if (!shape->isCompound()) return true;
  const auto& compound = *static_cast<const btCompoundShape*>(shape);
  bool others = false;
  // In a mixed compound the boxes are tested here, yet returning true makes Bullet test every
  // child, boxes included; addSingleResult() drops those repeats.
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (const btBoxShape* box = asBox(compound.getChildShape(i))) {
      if (self.acceptChild(o, i))
        self.testBox(o, i, o.getWorldTransform() * compound.getChildTransform(i), *box);
    } else {
      others = true;
    }
  }
  return others;
}

btScalar ExactRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                           bool normalInWorldSpace) {
  const btCollisionObject& o = *result.m_collisionObject;
  // For a compound, Bullet passes the child's index in m_triangleIndex; -1 means the hit carries
  // no part.
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  const btCollisionShape* shape = o.getCollisionShape();
  if (child >= 0 && shape->isCompound()) {
    // Returning the fraction unchanged leaves the ray as long as it was, so the ignored hit hides
    // nothing behind it.
    if (asBox(static_cast<const btCompoundShape*>(shape)->getChildShape(child))) return m_closestHitFraction;
  }
  if (!acceptChild(o, child)) return m_closestHitFraction;
  hitChild = child;
  return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

void ExactRayCallback::testBox(const btCollisionObject& o, int child, const btTransform& frame,
                               const btBoxShape& box) {
  const btTransform toLocal = frame.inverse();
  const btVector3 from = toLocal * m_rayFromWorld;
  // Only rotated, since it is a direction. Its length is kept, so the values of t below are
  // fractions of the whole ray.
  const btVector3 delta = toLocal.getBasis() * (m_rayToWorld - m_rayFromWorld);
  const btVector3 half = box.getHalfExtentsWithMargin();
  // Starting exit at the closest hit so far rejects a box that lies wholly beyond it.
  btScalar enter = 0, exit = m_closestHitFraction;
  int face = -1;
  bool inside = true;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar p = from[axis], d = delta[axis], h = half[axis];
    if (p < -h || p > h) inside = false;
    // A ray parallel to this pair of faces would divide by zero: it misses when it starts outside
    // them, otherwise the axis sets no limit.
    if (d == 0) {
      if (p < -h || p > h) return;
      continue;
    }
    // Where the ray crosses the two faces of this axis. With h = 1, p = -3 and d = 4 it enters at
    // (-1 + 3) / 4 = 0.5 and leaves at (1 + 3) / 4 = 1.
    btScalar t0 = (-h - p) / d, t1 = (h - p) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      face = axis;
    }
    if (t1 < exit) exit = t1;
    if (enter > exit) return;
  }
  // A ray that starts inside the box or on its surface does not hit it.
  if (inside || face < 0 || enter >= m_closestHitFraction) return;
  btVector3 normal(0, 0, 0);
  // The entry face looks against the ray: moving towards +x, it enters through the -x face.
  normal[face] = delta[face] > 0 ? -1 : 1;
  m_closestHitFraction = enter;
  m_collisionObject = &o;
  m_hitNormalWorld = frame.getBasis() * normal;
  m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, enter);
  hitChild = child;
}

// Both faces count, and the normal faces the ray's start, as Bullet's triangle test has it.
void ExactRayCallback::testPlane(const btCollisionObject& o, const btStaticPlaneShape& plane) {
  const btTransform& frame = o.getWorldTransform();
  const btVector3 normal = frame.getBasis() * plane.getPlaneNormal();
  // The plane's constant moved to world space, so a and b are the signed distances of the ray's
  // ends from the plane.
  const btScalar level = plane.getPlaneConstant() + normal.dot(frame.getOrigin());
  const btScalar a = normal.dot(m_rayFromWorld) - level, b = normal.dot(m_rayToWorld) - level;
  // Both ends on one side, or an end exactly on the plane, is no hit. This also keeps a - b from
  // being zero below.
  if (a * b >= 0) return;
  // With a = 3 and b = -1 the crossing is at 3 / 4 = 0.75 of the ray.
  const btScalar t = a / (a - b);
  if (t >= m_closestHitFraction) return;
  m_closestHitFraction = t;
  m_collisionObject = &o;
  m_hitNormalWorld = a > 0 ? normal : -normal;
  m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, t);
  hitChild = -1;
}

}  // namespace pm::physics
