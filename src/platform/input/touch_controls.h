// The on-screen sticks of a HUD that walks and looks by touch (see TouchSticks). The window hands
// it the fingers that touch no button while its object is shown, and adds its push and drag to the
// other controls' axes; hiding it lets go of every finger. The knob image follows the push.
#pragma once

#include "platform/engine/component.h"
#include "platform/input/touch_sticks.h"
#include "platform/ui/ui_placement.h"

namespace pm {

class TouchControls : public Component {
  PM_COMPONENT(TouchControls)
 public:
  TouchSticks sticks;
  Ref<UiPlacement> knob;  // moves within its base as the stick is pushed
  float knobTravel = 50;  // reference units of the knob's move at a full push
  // As a steering wheel: the stick's push across turns the "Wheel" axis; nothing walks or looks.
  bool wheel = false;

  // Whether it takes fingers now; a kit's wheel takes them only while its scheme steers.
  virtual bool takesFingers() const { return true; }

  void Update() override;
  void OnDisable() override;
};

}  // namespace pm
