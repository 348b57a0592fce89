// Bullet's ray-cast vehicle as the chassis of a car with WheelColliders: wheel rays that pass
// through the car's own colliders and through triggers, and no work while the chassis sleeps.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace pm {
class Rigidbody;
namespace physics {

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const Rigidbody& self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const Rigidbody& self_;
};

class Vehicle : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

}  // namespace physics
}  // namespace pm
