// Bullet's ray-cast vehicle as the chassis of a car with WheelColliders: wheel rays that pass
// through the car's own colliders and through triggers, and no work while the chassis sleeps.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace pm::physics {

struct BodyRecord;

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const BodyRecord& self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const BodyRecord& self_;
};

class Vehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

}  // namespace pm::physics
