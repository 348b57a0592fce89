// Bullet's ray-cast vehicle as the chassis of a car with WheelColliders: wheel rays that pass
// through the car's own colliders and through triggers, and no work while the chassis sleeps.
// A car's wheel rays share one broadphase query a step: what stands under the car is gathered
// once, each wheel's ray is tested against that alone, and a plane ground is met analytically
// (a kerb, a ramp or another car under a wheel still goes through Bullet's ray test).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace pm::physics {

struct BodyRecord;

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const BodyRecord& self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  // The vehicle's rays of one update come between these; outside them each ray asks the world.
  void beginUpdate(const btRaycastVehicle& v) {
    vehicle_ = &v;
    gathered_ = false;
  }
  void endUpdate() {
    vehicle_ = nullptr;
    under_.clear();
  }

 private:
  bool within(const btVector3& from, const btVector3& to);
  void gather();

  btCollisionWorld& world_;
  const BodyRecord& self_;
  const btRaycastVehicle* vehicle_ = nullptr;
  bool gathered_ = false;
  btVector3 min_, max_;                          // round every wheel's ray this update
  std::vector<const btCollisionObject*> under_;  // what the broadphase has there
};

class Vehicle : public btRaycastVehicle {
 public:
  Vehicle(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* raycaster)
      : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(*raycaster) {}
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (!getRigidBody()->isActive()) return;
    raycaster_.beginUpdate(*this);
    btRaycastVehicle::updateAction(world, step);
    raycaster_.endUpdate();
  }

 private:
  WheelRaycaster& raycaster_;
};

}  // namespace pm::physics
