// The control-scheme button of the car's HUD: each press moves the steering on to the next
// scheme (tilt, steering wheel, buttons, tilt...) and shows that scheme's icon. The scheme is the
// player's setting: a mission starts with the one chosen last, and the settings screen changes it
// here at once.
#pragma once

#include "kits/vehicle/mobile_controls.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class ControlChangebtn : public Component {
  PM_COMPONENT(ControlChangebtn)
 public:
  ObjRef SteeringButton;    // shown while tilt (scheme 1) is on
  ObjRef LeftRightButton;   // shown while the steering wheel (scheme 2) is on
  ObjRef MobileTiltButton;  // shown while the buttons (scheme 0) are on
  ObjRef LeftMove, RightMove;
  Ref<MobileControls> mobctl;
  int index = 0;

  void Start() override;
  void Update() override;
  void ChangeControl();

 private:
  void setUp();
  void show(int scheme, bool change);
  bool setUp_ = false;
};

}  // namespace pm
