// The vehicle package's drivable car: four physics wheels driven by the mobile controls (or the
// keyboard): drive to the rear wheels, steering on the front ones, brakes on all four. The visible
// wheel models follow their wheels.
//
// How it drives: the drive force falls off towards a top speed it never passes; rolling
// resistance and drag slow a coasting car; the brakes stop it from top speed in about 3 s. The
// brake pedal (or Down) held at a standstill reverses, and gas while reversing brakes first. The
// steering eases towards the stick, its lock shrinking with speed, and centres itself when let go.
// The handbrake locks the rear wheels and loosens their grip, so the back slides. A car that has
// been wedged (the player asks it to move and it does not) or upside down for `recoverAfter`
// seconds is set back upright where it has room, behind where it stuck when it can.
#pragma once

#include <array>

#include "kits/vehicle/mobile_controls.h"
#include "platform/engine/engine_fwd.h"
#include "platform/physics/wheel_collider.h"

namespace pm {

class CarController : public Component {
  PM_COMPONENT(CarController)
 public:
  // Front left, front right, rear left, rear right.
  std::array<Ref<WheelCollider>, 4> wheels;
  std::array<ObjRef, 4> wheelModels;  // optional visible wheels
  Ref<MobileControls> controls;

  float topSpeedKmh = 100;
  float reverseTopSpeedKmh = 25;
  float launchAcceleration = 5.5f;   // m/s² at full gas from rest, falling to 0 at top speed
  float reverseAcceleration = 4.0f;  // m/s² from rest backwards
  float brakeDeceleration = 9.5f;    // m/s² with the brake down
  float rollingResistance = 0.25f;   // m/s² of a coasting car at any speed
  float dragAtTopSpeed = 0.8f;       // m/s² more of a coasting car at top speed (grows with v²)
  float standstill = 0.8f;           // m/s: slower than this, the brake pedal reverses
  float maxSteerAngle = 35;          // degrees at a crawl
  float topSpeedSteerShare = 0.33f;  // of that lock left at top speed
  float steerHalfSpeed = 8;          // m/s at which the lock has lost half of what it loses
  float steerRate = 3.0f;            // of full lock per second, towards the stick
  float centreRate = 6.0f;           // of full lock per second, back to the middle
  float handbrakeGrip = 0.55f;       // the rear wheels' grip while the handbrake is on, of their own
  float recoverAfter = 3;            // seconds wedged or upside down before the car is set back

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // Forward speed in km/h (negative when reversing).
  float speedKmh() const;
  // The steering as the wheels have it now, -1..1 of the lock at this speed.
  float steer() const { return steer_; }
  // The front wheels' lock at this forward speed (m/s), degrees.
  float steerLock(float speed) const;
  bool reversing() const { return reversing_; }
  // Times the car has been set back after being stuck.
  int recoveries() const { return recoveries_; }

 private:
  struct Pedals {
    float steer = 0, throttle = 0, brake = 0;  // throttle 0..1 forward, brake 0..1 (or Down)
    bool handbrake = false;
  };
  Pedals read() const;
  void watchStuck(const Pedals& p, float speed, float dt);
  void recover();

  float steer_ = 0;
  bool reversing_ = false;
  float stuckFor_ = 0, flippedFor_ = 0;
  Vec3 stuckAt_;
  int recoveries_ = 0;
  float rearGrip_[2] = {0, 0};
};

}  // namespace pm
