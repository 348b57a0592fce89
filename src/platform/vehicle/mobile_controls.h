// The vehicle package's mobile controls: the steering of the car under one of three schemes,
// 0 on-screen left/right buttons, 1 device tilt, 2 an on-screen steering wheel. The desktop
// keyboard ("Horizontal") steers under every scheme, and "Vertical" is throttle and reverse.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/input/hud_press.h"

namespace pm {

class MobileControls : public Component {
  PM_COMPONENT(MobileControls)
 public:
  int scheme = 0;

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
  // The car's step has read the controls: taps already let go are spent.
  void spendPresses();

  // -1 (full left) .. 1 (full right), 0..1 throttle (negative: reverse), 0..1 brake.
  float steering() const;
  float throttle() const;
  float brake() const;

 private:
  HudPress left_, right_, gas_, brake_;
};

}  // namespace pm
