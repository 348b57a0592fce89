/*
 * Changes the player's form in two stages. SwitchForm hides the old form, shows a transforming
 * model in its place and points the camera at it; a call 2 s later removes the model and brings in
 * the new form, its HUD and its map targets. The direction comes from value, and the positions
 * Update records each frame tell where the next form appears. OnclickCar hands SwitchForm to the
 * advertisement panel as a callback and changes nothing itself.
 */
#include "avatar/robot_convert.h"

#include "ads/channel/ad_empty.h"
#include "avatar/transform_view.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/minimap/minimap.h"
#include "platform/render/camera_shake.h"
#include "platform/vehicle/vehicle_camera.h"

namespace pm {

PM_DEFINE_COMPONENT(RobotConvert, ::pm::Component, [](auto& c) {
  c.op("OnclickCar", &RobotConvert::OnclickCar);
  c.op("SwitchForm", &RobotConvert::SwitchForm);
  c.op("InnerRobotTrue", &RobotConvert::InnerRobotTrue);
  c.op("CarChnageRobot", &RobotConvert::CarChnageRobot);
  c.op("RobotChnage", &RobotConvert::RobotChnage);
  c.op("Avi", &RobotConvert::Avi);
  c.op("GiveWeapon", &RobotConvert::GiveWeapon);
})

namespace {
Animator& animatorOf(ObjRef obj, const char* what) {
  Ref<Animator> a = obj->getComponent<Animator>();
  if (!a) throw SceneError(std::string(what) + " has no animator");
  return *a;
}
}  // namespace

void RobotConvert::Start() {
  value = 0;
}

void RobotConvert::Update() {
  carlocation = vc->position();
  // The walker's child 1 is what moves about, so its position is taken rather than the root's.
  robotlocation = WalkingRobot->child(1)->position();
}

void RobotConvert::OnclickCar() {
  Ref<RobotConvert> self = this->self<RobotConvert>();
  AdEmpty::Instance->ShowRewardPanel(
      "是否观看广告切换一次形态", [self] { self->SwitchForm(); }, self);
}

void RobotConvert::setCameraTarget(ObjRef target) {
  Ref<VehicleCamera> cam = Carcam->getComponent<VehicleCamera>();
  if (!cam) throw SceneError("Carcam has no vehicle camera");
  cam->target = target;
}

void RobotConvert::setMapTargets(ObjRef target) {
  // The pm:: is needed: inside this class plain Minimap means the object field, which hides the
  // type's name.
  Ref<pm::Minimap> map = Minimap->getComponent<pm::Minimap>();
  Ref<Compass> compass = Minimap->getComponent<Compass>();
  if (!map || !compass) throw SceneError("Minimap needs a minimap and a compass");
  map->target = target;
  compass->target = target;
}

// The swing is optional: without a TransformView the vehicle camera simply follows its new target.
void RobotConvert::watch(ObjRef model, Vec3 eye) {
  if (Ref<TransformView> view = Carcam->getComponent<TransformView>()) view->begin(model, eye);
}

void RobotConvert::land() {
  engine().extension<CameraShake>().addTrauma(landingTrauma);
  if (landing && landingThud) landing->PlayOneShot(landingThud);
}

void RobotConvert::SwitchForm() {
  if (value == 0) {
    Invoke("InnerRobotTrue", 2);
    fade->setActive(false);
    carUI->setActive(false);
    CarRobot->setActive(true);
    vc->setActive(false);
    CarRobot->setPosition(carlocation);
    animatorOf(CarRobot, "CarRobot").SetBool("CartoRobot", true);
    // Must come before watch: TransformView ends its swing as soon as the arm's target is not the
    // model it circles, and it checks that within begin.
    setCameraTarget(CarRobot);
    watch(CarRobot, Carcam->position());
    WalkingRobot->setPosition(carlocation);
    // Undoes the distance child 1 walked from its root last time, so the robot starts 0.2 above
    // the car's last position and not off to one side.
    WalkingRobot->child(1)->setLocalPosition({0, 0.2f, 0});
    Invoke("CarChnageRobot", 2);
    // Flipped now and not when the robot lands, so value already names the form being changed to
    // during the 2 s.
    value = 1;
  } else if (value == 1) {
    const Vec3 eye = InnerRobot_third->position();  // where the player's view was
    InnerRobot_third->setActive(false);
    fade->setActive(false);
    robotUI->setActive(false);
    robot->setActive(true);
    WalkingRobot->setActive(false);
    robot->setPosition(robotlocation);
    animatorOf(robot, "robot").SetBool("RobottoCar", true);
    setCameraTarget(robot);
    // The camera has been off since the robot landed, so it is switched on before the swing
    // begins.
    Carcam->setActive(true);
    watch(robot, eye);
    Invoke("RobotChnage", 2);
    // The car is still hidden; it is put in place now for RobotChnage to show.
    vc->setPosition(robotlocation);
    value = 0;
  }
}

void RobotConvert::InnerRobotTrue() {
  InnerRobot_third->setActive(true);
}

void RobotConvert::CarChnageRobot() {
  animatorOf(CarRobot, "CarRobot").SetBool("CartoRobot", false);
  fade->setActive(false);
  CarRobot->setActive(false);
  setMapTargets(Robotplayer);
  // Switching the camera off also ends the swing, through TransformView's OnDisable.
  Carcam->setActive(false);
  WalkingRobot->setActive(true);
  robotUI->setActive(true);
  carUI->setActive(false);
  land();
  Invoke("Avi", 2);
}

// Adds 1 s to the 2 s already waited, so the weapon is drawn 3 s after landing.
void RobotConvert::Avi() {
  Invoke("GiveWeapon", 1);
}

void RobotConvert::GiveWeapon() {
  // Back in the car before the robot drew its weapon: there is no robot to hand it to.
  if (!WalkingRobot->activeInHierarchy()) return;
  inp = engine().findObjectOfType<InputControl>();
  inp->selectNextWeapon = true;
}

void RobotConvert::RobotChnage() {
  animatorOf(robot, "robot").SetBool("RobottoCar", false);
  fade->setActive(false);
  robot->setActive(false);
  robotUI->setActive(false);
  carUI->setActive(true);
  setMapTargets(vc);
  vc->setActive(true);
  // The new target is also the sign for TransformView to give the camera back to its arm.
  setCameraTarget(vc);
  land();
}

}  // namespace pm
