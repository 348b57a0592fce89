// The shooter kit's input control: what the robot's player is asked to do this frame. Game code
// raises the select-next-weapon request; the weapon list serves it and clears it.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class InputControl : public Component {
  PM_COMPONENT(InputControl)
 public:
  bool selectNextWeapon = false;  // the request flag
  bool fireHeld = false;          // the fire button of the kit's own HUD
};

}  // namespace pm
