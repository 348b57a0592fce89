// The car's on-screen steering wheel as a finger works it: a finger that goes down on the left half
// of the screen, away from the buttons, holds the wheel, and how far it slides across turns it
// (a full turn at the stick's radius). It takes fingers only while the wheel scheme steers.
#pragma once

#include "kits/vehicle/mobile_controls.h"
#include "platform/input/touch_controls.h"

namespace pm {

class WheelTouch : public TouchControls {
  PM_COMPONENT(WheelTouch)
 public:
  Ref<MobileControls> controls;

  WheelTouch() { wheel = true; }
  bool takesFingers() const override { return controls && controls->wheelSteering(); }
};

}  // namespace pm
