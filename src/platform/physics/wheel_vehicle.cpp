/*
 * Answers the ray casts a Bullet vehicle makes for its wheels. The first ray of an update that
 * asks triggers a single broadphase query over a box round all the wheel rays, and rays inside
 * that box are tested only against the objects found. A ray that leaves the box, or is cast
 * outside an update, goes through the world's own ray test. Both paths share one filter and give
 * the same kind of result.
 */
#include "platform/physics/wheel_vehicle.h"

#include "platform/physics/exact_ray.h"
#include "platform/physics/records.h"

namespace pm::physics {

namespace {
// Wheels stand on solid things other than their own car.
struct WheelRay : ExactRayCallback {
  WheelRay(const btVector3& from, const btVector3& to, const BodyRecord& self)
      : ExactRayCallback(from, to), self(self) {}
  bool acceptObject(const btCollisionObject& o) const override {
    if (!o.hasContactResponse()) return false;
    const Proxy* p = proxyOf(&o);
    // Static colliders have a null body, so they pass this test and can carry a wheel.
    return !(p && p->body == &self);
  }
  const BodyRecord& self;
};

struct Gather : btBroadphaseAabbCallback {
  explicit Gather(std::vector<const btCollisionObject*>& out) : out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out;
};

// Float slack round the gathered box, far below any shape's margin.
constexpr btScalar kSlack = 0.01f;
}  // namespace

void WheelRaycaster::gather() {
  gathered_ = true;
  under_.clear();
  // Bullet has posed every wheel before it casts the first ray.
  min_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  // The box starts inside out, so the first point taken in sets both corners.
  max_ = -min_;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    const btVector3& from = w.m_raycastInfo.m_hardPointWS;
    // A rest length of 0.3 and a radius of 0.4 give a ray of 0.7 from the hard point.
    const btVector3 to =
        from + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
    min_.setMin(from);
    min_.setMin(to);
    max_.setMax(from);
    max_.setMax(to);
  }
  const btVector3 slack(kSlack, kSlack, kSlack);
  min_ -= slack;
  max_ += slack;
  Gather g(under_);
  world_.getBroadphase()->aabbTest(min_, max_, g);
}

bool WheelRaycaster::within(const btVector3& from, const btVector3& to) {
  if (!vehicle_) return false;
  if (!gathered_) gather();
  auto inside = [&](const btVector3& p) {
    return p.x() >= min_.x() && p.y() >= min_.y() && p.z() >= min_.z() && p.x() <= max_.x() &&
           p.y() <= max_.y() && p.z() <= max_.z();
  };
  // The box is convex, so with both ends inside the whole ray is inside too.
  return inside(from) && inside(to);
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRay ray(from, to, self_);
  if (within(from, to)) {
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    // One callback sees each candidate in turn, so the closest hit wins whatever the list's order.
    for (const btCollisionObject* o : under_) {
      // As the world's ray test asks of each object its ray reaches (boxes and planes are hit there).
      if (!ray.needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle())) continue;
      btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                      o->getWorldTransform(), ray);
    }
  } else {
    world_.rayTest(from, to, ray);
  }
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  // A fraction of the ray, not a length: 0.5 on a ray of 0.7 is a hit at 0.35.
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace pm::physics
