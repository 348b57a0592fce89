// Switches the player between the car and the walking robot, paid for by a rewarded
// advertisement. Each way a transforming model plays for 2 s in the avatar's place, then the new
// form, its HUD, the camera, the minimap and the compass take over; the robot then draws its next
// weapon.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/shooter/input_control.h"

namespace pm {

class RobotConvert : public Component {
  PM_COMPONENT(RobotConvert)
 public:
  int value = 0;  // 0 car, 1 robot; flipped when a transformation starts
  ObjRef InnerRobot_third, Robotplayer, robotUI, carUI, Minimap, robot, vc, WalkingRobot, CarRobot, Carcam,
      fade;
  Ref<InputControl> inp;
  Vec3 carlocation;
  Vec3 robotlocation;

  void Start() override;
  void Update() override;

  void OnclickCar();
  void SwitchForm();
  void InnerRobotTrue();
  void CarChnageRobot();
  void RobotChnage();
  void Avi();
  void GiveWeapon();

 private:
  void setCameraTarget(ObjRef target);
  void setMapTargets(ObjRef target);
};

}  // namespace pm
