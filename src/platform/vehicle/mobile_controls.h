// The vehicle package's mobile controls: the steering of the car under one of three schemes,
// 0 on-screen left/right buttons, 1 device tilt, 2 an on-screen steering wheel. The desktop
// keyboard ("Horizontal") steers under every scheme, and "Vertical" is throttle and reverse.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class MobileControls : public Component {
  PM_COMPONENT(MobileControls)
 public:
  int scheme = 0;
  float tiltGain = 1;  // the tilt's steering for the same angle: the player's tilt sensitivity

  // Changes the controller to scheme n (0 buttons, 1 tilt, 2 wheel); any other number does nothing.
  void ChangeController(int n);
  bool tiltSteering() const { return scheme == 1; }
  bool wheelSteering() const { return scheme == 2; }

  // The on-screen steering buttons and pedals bind to these (press and release).
  void LeftDown() { left_ = true; }
  void LeftUp() { left_ = false; }
  void RightDown() { right_ = true; }
  void RightUp() { right_ = false; }
  void GasDown() { gas_ = true; }
  void GasUp() { gas_ = false; }
  void BrakeDown() { brake_ = true; }
  void BrakeUp() { brake_ = false; }

  // -1 (full left) .. 1 (full right), 0..1 throttle (negative: reverse), 0..1 brake.
  float steering() const;
  float throttle() const;
  float brake() const;

 private:
  bool left_ = false, right_ = false, gas_ = false, brake_ = false;
};

}  // namespace pm
