// The vehicle package's drivable car: four physics wheels driven by the mobile controls (or the
// keyboard): throttle to the rear wheels, steering on the front ones, brakes on all four. The
// visible wheel models follow their wheels.
#pragma once

#include <array>

#include "platform/engine/engine_fwd.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/mobile_controls.h"

namespace pm {

class CarController : public Component {
  PM_COMPONENT(CarController)
 public:
  // Front left, front right, rear left, rear right.
  std::array<Ref<WheelCollider>, 4> wheels;
  std::array<ObjRef, 4> wheelModels;  // optional visible wheels
  float maxMotorTorque = 1800;        // N·m per driven wheel
  float maxBrakeTorque = 4000;
  float maxSteerAngle = 30;  // degrees
  Ref<MobileControls> controls;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // Forward speed in km/h (negative when reversing).
  float speedKmh() const;
};

}  // namespace pm
