// The vehicle package's camera: follows whatever its target field names (the car, or the
// transforming model) on a spring arm behind and above it. The arm swings round behind the car as
// it turns, never trails it in distance (so a fast car stays big on screen), reaches a little
// farther and widens the view a little with speed, and pulls in front of any building or wall that
// comes between it and the car. It starts where it settles: a new target, or a target that jumps
// (a mission's start point), puts the camera straight behind it.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

class VehicleCamera : public Component {
  PM_COMPONENT(VehicleCamera)
 public:
  ObjRef target;               // the target car
  float distance = 7;          // behind the target at rest
  float distanceAtSpeed = 9;   // at `topSpeed`
  float height = 2.8f;         // above it at rest
  float heightAtSpeed = 3.2f;  // at `topSpeed`
  float lookHeight = 1.0f;     // the point above the target it looks at
  float fieldOfView = 60;      // at rest, degrees
  float fieldOfViewAtSpeed = 68;
  float topSpeed = 28;  // m/s at which the arm and view are widest
  float follow = 4;     // how fast it swings round behind a turning target, per second
  float margin = 0.4f;  // kept from a wall that stops the arm

  void Update() override;

 private:
  ObjRef followed_;
  Vec3 last_;
  Vec3 heading_ = Vec3::forward();
  float speedShare_ = 0;
  float arm_ = 0;  // the arm's length now: in at once, out again smoothly
};

}  // namespace pm
