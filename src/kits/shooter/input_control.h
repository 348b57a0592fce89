// The shooter kit's input control: what the robot's player is asked to do this frame besides the
// engine's input state. Game code raises the select-next-weapon request; the weapon list serves
// it and clears it. The kit's own HUD buttons hold fire and jump; a jump press is kept until the
// player's next physics step takes it, so a tap shorter than a frame still jumps.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/input/hud_press.h"

namespace pm {

class InputControl : public Component {
  PM_COMPONENT(InputControl)
 public:
  bool selectNextWeapon = false;  // the request flag
  bool fireHeld = false;          // the fire button of the kit's own HUD
  HudPress jump;                  // the jump button of the kit's own HUD

  void JumpDown() { jump.down(); }
  void JumpUp() { jump.up(); }
  void OnDisable() override {
    jump.clear();
    fireHeld = false;
  }
};

}  // namespace pm
