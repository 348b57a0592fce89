// The shooter kit's player: the robot's body, which walks along its facing with "Vertical",
// strafes with "Horizontal", turns with "MouseX" and jumps with "Jump" (or its input control's
// jump button) from standing. It sets the time scale to 1 before its first frame (it only becomes
// active once the mission runs). The game adds the police-station goal:
// reaching the trigger tagged "L1_Complete" completes the mission 2 s later.
#pragma once

#include "platform/engine/engine.h"

namespace pm {

class LevelManagers;

class FPSPlayer : public Component {
  PM_COMPONENT(FPSPlayer)
 public:
  float walkSpeed = 6;    // units per second
  float turnSpeed = 120;  // degrees per second at full "MouseX"
  float jumpSpeed = 5;    // units per second upwards at take-off
  Ref<LevelManagers> lms;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(const Contact& contact) override;
  void delay();

 private:
  int standingSteps_ = 0;  // steps in a row without vertical motion
};

}  // namespace pm
