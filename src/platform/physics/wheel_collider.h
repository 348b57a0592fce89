// A car wheel: a suspended ray-cast wheel on the nearest Rigidbody above it (the chassis). The
// first wheel under a body makes that body a vehicle; its wheels attach in the order they were
// first enabled (creation order within a build). The wheel's object marks the top of the
// suspension; the hub hangs up to `suspensionDistance` below it, and the visible wheel is placed
// with getWorldPose. Positive steerAngle turns right, positive motorTorque drives forward (+z of
// the car). A wheel with brake torque is not driven.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_id.h"

namespace pm {

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public Component {
  PM_COMPONENT(WheelCollider)
 public:
  // Read by the world at every step.
  float radius = 0.4f;
  float suspensionDistance = 0.3f;  // travel below the wheel's object
  float spring = 35000;             // suspension stiffness, N per m of compression
  float damper = 4500;              // suspension damping, N per m/s
  float friction = 1.2f;            // tyre grip: the most sideways or driving force per unit of load

  float motorTorque = 0;  // N·m, applied at the contact as torque / radius
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees about the car's up axis

  // Revolutions per minute from the wheel's spin; negative when rolling backwards.
  float rpm() const;
  bool isGrounded() const;
  // The hub's position and the wheel's orientation (steering and spin); the object's own pose
  // until the wheel has a vehicle.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // The chassis body this wheel is attached to; absent when none.
  Ref<Rigidbody> attachedRigidbody() const;

  // This wheel's record in the world; null until it is first enabled.
  WheelId physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  ~WheelCollider() override;

 private:
  PhysicsWorld* world_ = nullptr;
  WheelId id_;
};

}  // namespace pm
