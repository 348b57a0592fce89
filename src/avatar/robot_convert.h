// Switches the player between the car and the walking robot, paid for by a rewarded
// advertisement. Each way a transforming model plays for 2 s in the avatar's place: the old form's
// HUD goes at once, the car's camera swings round the model and closes in on it (TransformView, on
// Carcam), and at the end the new form lands with a thud and a small shake, and it, its HUD, the
// camera, the minimap and the compass take over; the robot then draws its next weapon.
#pragma once

#include <memory>

#include "platform/engine/engine_fwd.h"
#include "platform/shooter/input_control.h"

namespace pm {

class AudioClip;
class AudioSource;

class RobotConvert : public Component {
  PM_COMPONENT(RobotConvert)
 public:
  int value = 0;  // 0 car, 1 robot; flipped when a transformation starts
  ObjRef InnerRobot_third, Robotplayer, robotUI, carUI, Minimap, robot, vc, WalkingRobot, CarRobot, Carcam,
      fade;
  Ref<InputControl> inp;
  Ref<AudioSource> landing;  // plays the landing's thud
  std::shared_ptr<AudioClip> landingThud;
  float landingTrauma = 0.45f;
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
  void watch(ObjRef model, Vec3 eye);
  void land();
};

}  // namespace pm
