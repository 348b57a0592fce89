// What the car's HUD shows of the steering scheme in force: a steering wheel bottom left, turned as
// the car steers, while the wheel steers, a tilt hint while tilting does; under the buttons scheme, nothing
// (the left and right buttons are the scene's own).
#pragma once

#include "kits/vehicle/mobile_controls.h"
#include "platform/ui/ui_layout.h"

namespace pm {

class SteeringView : public UiWidget {
  PM_COMPONENT(SteeringView)
 public:
  // How far the drawn wheel turns at full lock either way, degrees: its spokes stay readable.
  static constexpr float kWheelLock = 120;
  Ref<MobileControls> controls;

  void layout(const UiView& view, std::vector<UiItem>& out) const override;
  // Whether the scheme in force steers with the on-screen left and right buttons.
  bool buttonsShown() const { return !controls || controls->scheme == 0; }
};

}  // namespace pm
