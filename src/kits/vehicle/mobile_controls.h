// The vehicle package's mobile controls: the steering of the car under one of three schemes,
// 0 on-screen left/right buttons, 1 device tilt, 2 an on-screen steering wheel. The desktop
// keyboard ("Horizontal") steers under every scheme, and "Vertical" is throttle and reverse.
// Tilt passes a dead zone and then a sensitivity (the settings screen sets both); the wheel is
// proportional; the buttons are full lock (the car eases towards it).
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/input/hud_press.h"

namespace pm {

class MobileControls : public Component {
  PM_COMPONENT(MobileControls)
 public:
  int scheme = 0;
  // Tilt within this much of level (of the "Tilt" axis's full range) steers nothing.
  float tiltDeadZone = 0.1f;
  // Past the dead zone, how fast steering grows with tilt: 1 reaches full lock at full tilt, 2 at
  // half of the way past the dead zone.
  float tiltSensitivity = 1.6f;
  // The player's tilt sensitivity: the same angle reads as this much more tilt.
  float tiltGain = 1;

  // Changes the controller to scheme n (0 buttons, 1 tilt, 2 wheel); any other number does nothing.
  void ChangeController(int n);
  bool tiltSteering() const { return scheme == 1; }
  bool wheelSteering() const { return scheme == 2; }

  // The on-screen steering buttons and pedals bind to these (press and release). A tap shorter
  // than a frame still counts for the car's next step.
  void LeftDown() { left_.down(); }
  void LeftUp() { left_.up(); }
  void RightDown() { right_.down(); }
  void RightUp() { right_.up(); }
  void GasDown() { gas_.down(); }
  void GasUp() { gas_.up(); }
  void BrakeDown() { brake_.down(); }
  void BrakeUp() { brake_.up(); }
  void HandbrakeDown() { handbrake_.down(); }
  void HandbrakeUp() { handbrake_.up(); }
  // The car's step has read the controls: taps already let go are spent.
  void spendPresses();

  // -1 (full left) .. 1 (full right), 0..1 throttle (negative: reverse), 0..1 brake.
  float steering() const;
  float throttle() const;
  float brake() const;
  // The on-screen handbrake or the keyboard's "Handbrake" (Space).
  bool handbrake() const;
  // The tilt axis through the dead zone and sensitivity: -1..1.
  float tiltSteer(float tilt) const;

 private:
  HudPress left_, right_, gas_, brake_, handbrake_;
};

}  // namespace pm
