// The shooter kit's player: the robot's body, which walks along its facing with "Vertical",
// strafes with "Horizontal", turns with "MouseX" (helped by its Aim on touch) and jumps with
// "Jump" (or its input control's jump button) from standing. The game adds the police-station
// goal: reaching the trigger tagged "L1_Complete" announces ShooterEvents::goalReached 2 s later,
// and the game completes the mission (the kit knows no mission).
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class FPSPlayer : public Component {
  PM_COMPONENT(FPSPlayer)
 public:
  float walkSpeed = 6;    // units per second
  float turnSpeed = 120;  // degrees per second at full "MouseX"
  float lookGain = 1;     // the player's look sensitivity on top of it
  float jumpSpeed = 5;    // units per second upwards at take-off

  void FixedUpdate() override;
  void OnTriggerEnter(const Contact& contact) override;
  void delay();

 private:
  int standingSteps_ = 0;  // steps in a row without vertical motion
};

}  // namespace pm
