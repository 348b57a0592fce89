/*
 * Answers a vehicle's wheel rays with a filtered Bullet ray test that skips the car's own body.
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
    // Objects without a proxy still count as ground; only those of this same body record are
    // refused.
    return !(p && p->body == &self);
  }
  const BodyRecord& self;
};
}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRay ray(from, to, self_);
  world_.rayTest(from, to, ray);
  // Null tells Bullet's vehicle that the wheel touches nothing.
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  // Share of the way from `from` to `to`: a hit 0.5 m along a 2 m ray gives 0.25.
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace pm::physics
