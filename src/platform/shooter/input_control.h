// The shooter kit's input control: what the robot's player is asked to do this frame besides the
// engine's input state. Game code raises the select-next-weapon request; the weapon list serves
// it and clears it. The kit's own HUD buttons hold fire and jump.
#pragma once

#include "platform/engine/engine.h"

namespace pm {

class InputControl : public Component {
  PM_COMPONENT(InputControl)
 public:
  bool selectNextWeapon = false;  // the request flag
  bool fireHeld = false;          // the fire button of the kit's own HUD
  bool jumpHeld = false;          // the jump button of the kit's own HUD

  void JumpDown() { jumpHeld = true; }
  void JumpUp() { jumpHeld = false; }
  void OnDisable() override { jumpHeld = fireHeld = false; }
};

}  // namespace pm
