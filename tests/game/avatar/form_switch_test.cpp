/*
 * Plays an avatar's switch between car and robot in a hand-built GamePlay scene and checks which
 * objects are shown, placed and followed at each stage. The fixture builds the scene for each test
 * and keeps a pointer to its RobotConvert. Tests call SwitchForm directly, or OnclickCar to go
 * through the reward dialog, then advance the engine frame by frame. Checks straight after a call
 * cover the immediate stage; those after seconds() cover the stages due 2 s and 5 s later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/channel/ad_empty.h"
#include "game/avatar/robot_convert.h"
#include "kits/minimap/minimap.h"
#include "kits/vehicle/vehicle_camera.h"
#include "platform/anim/animator.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/ui/button.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

class FormSwitch : public ::testing::Test {
 protected:
  FormSwitch() {
    // Static state such as AdEmpty::Instance outlives an Engine, so it is reset before this engine
    // is filled and again in the destructor; otherwise a test could meet the facade of the one
    // before.
    resetGameClassState();
    host = &engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameContent(engine);
    engine.registerScene("GamePlay", [this](Engine& e) {
      buildAdFacade(e);
      GameObject& holder = e.createObject("Avatar");
      RobotConvert& r = holder.addComponent<RobotConvert>();
      GameObject& car = e.createObject("Car");
      car.setPosition({5, 0, 5});
      r.vc = car.ref();
      GameObject& cam = e.createObject("Carcam");
      cam.addComponent<VehicleCamera>().target = car.ref();
      r.Carcam = cam.ref();
      // The third argument is the initial active state. The robot form's top-level objects start
      // hidden while the car, its camera and carUI start shown, matching value 0, the car form.
      r.CarRobot = e.createObject("CarRobot", {}, false).ref();
      r.CarRobot->addComponent<Animator>();
      r.robot = e.createObject("RobotToCar", {}, false).ref();
      r.robot->addComponent<Animator>();
      GameObject& walking = e.createObject("WalkingRobot", {}, false);
      // Head has to be created before Body: the tests reach the body as child(1), and Robotplayer
      // refers to that same object.
      e.createObject("Head", walking.ref());
      GameObject& body = e.createObject("Body", walking.ref());
      body.addComponent<InputControl>();
      r.WalkingRobot = walking.ref();
      r.Robotplayer = body.ref();
      r.InnerRobot_third = e.createObject("InnerRobot_third", {}, false).ref();
      r.robotUI = e.createObject("robotUI", {}, false).ref();
      r.carUI = e.createObject("carUI").ref();
      GameObject& map = e.createObject("Minimap");
      map.addComponent<pm::Minimap>().target = car.ref();
      map.addComponent<Compass>().target = car.ref();
      r.Minimap = map.ref();
      r.fade = e.createObject("fade").ref();
      // Stays null until this builder runs, which is why the constructor loads the scene before
      // any test body uses the pointer.
      convert = &r;
    });
    engine.loadSceneNow(0);
    frames(1);
  }
  ~FormSwitch() override { resetGameClassState(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  // Rounds to whole frames of 1/60 s: 1.95 gives 117 frames and 0.1 gives 6. Deadlines in the
  // tests are best checked by adding up frames.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  ObjRef cameraTarget() { return convert->Carcam->getComponent<VehicleCamera>()->target; }
  ObjRef mapTarget() { return convert->Minimap->getComponent<pm::Minimap>()->target; }
  ObjRef compassTarget() { return convert->Minimap->getComponent<Compass>()->target; }
  bool flag(ObjRef o, const char* name) { return o->getComponent<Animator>()->GetBool(name); }

  Engine engine;
  RecordingHost* host = nullptr;
  RobotConvert* convert = nullptr;
};

TEST_F(FormSwitch, CarToRobotStagesAndTheWeaponRequest) {
  RobotConvert& r = *convert;
  // Away from the (5, 0, 5) of the scene builder, so the position checks cannot pass on the
  // starting place.
  r.vc->setPosition({20, 0, -4});  // the car was driven here
  frames(1);
  r.SwitchForm();
  EXPECT_EQ(r.value, 1) << "flipped at the start";
  EXPECT_FALSE(r.vc->activeSelf());
  EXPECT_TRUE(r.CarRobot->activeSelf());
  EXPECT_EQ(r.CarRobot->position(), Vec3(20, 0, -4));
  EXPECT_TRUE(flag(r.CarRobot, "CartoRobot"));
  EXPECT_EQ(cameraTarget(), r.CarRobot);
  EXPECT_EQ(r.WalkingRobot->position(), Vec3(20, 0, -4));
  EXPECT_EQ(r.WalkingRobot->child(1)->localPosition(), Vec3(0, 0.2f, 0));
  EXPECT_FALSE(r.WalkingRobot->activeSelf());
  EXPECT_FALSE(r.fade->activeSelf());

  // 117 frames in, the stage due at 2 s (frame 120) must not have run yet; the six frames after
  // that reach 123, and it must have.
  seconds(1.95);
  EXPECT_FALSE(r.InnerRobot_third->activeSelf());
  seconds(0.1);
  EXPECT_TRUE(r.InnerRobot_third->activeSelf());
  EXPECT_FALSE(r.CarRobot->activeSelf());
  EXPECT_FALSE(flag(r.CarRobot, "CartoRobot"));
  EXPECT_EQ(mapTarget(), r.Robotplayer);
  EXPECT_EQ(compassTarget(), r.Robotplayer);
  EXPECT_FALSE(r.Carcam->activeSelf());
  EXPECT_TRUE(r.WalkingRobot->activeSelf());
  EXPECT_TRUE(r.robotUI->activeSelf());
  EXPECT_FALSE(r.carUI->activeSelf());

  Ref<InputControl> input = r.Robotplayer->getComponent<InputControl>();
  // These 174 frames make 297 in total, or 4.95 s, and the last six make 303. The 5 s are
  // therefore counted from SwitchForm and not from the stage at 2 s.
  seconds(2.9);
  EXPECT_FALSE(input->selectNextWeapon);
  seconds(0.1);
  EXPECT_TRUE(input->selectNextWeapon) << "5 s after the reward";
}

TEST_F(FormSwitch, RobotToCarPutsTheCarWhereTheRobotStood) {
  RobotConvert& r = *convert;
  r.SwitchForm();
  // 360 frames let the first switch finish, its weapon request at 5 s included, so none of its
  // stages can disturb the way back.
  seconds(6);
  // Only the body is moved, not its parent WalkingRobot, so the positions expected below show that
  // the place is taken from the body.
  r.WalkingRobot->child(1)->setPosition({-7, 0, 12});  // the robot walked here
  frames(1);
  r.SwitchForm();
  EXPECT_EQ(r.value, 0);
  EXPECT_FALSE(r.InnerRobot_third->activeSelf());
  EXPECT_TRUE(r.robot->activeSelf());
  EXPECT_FALSE(r.WalkingRobot->activeSelf());
  EXPECT_EQ(r.robot->position(), Vec3(-7, 0, 12));
  EXPECT_TRUE(flag(r.robot, "RobottoCar"));
  EXPECT_EQ(cameraTarget(), r.robot);
  EXPECT_TRUE(r.Carcam->activeSelf());
  EXPECT_EQ(r.vc->position(), Vec3(-7, 0, 12));
  EXPECT_FALSE(r.vc->activeSelf()) << "moved there, still hidden";
  seconds(2.05);
  EXPECT_FALSE(r.robot->activeSelf());
  EXPECT_FALSE(flag(r.robot, "RobottoCar"));
  EXPECT_FALSE(r.robotUI->activeSelf());
  EXPECT_TRUE(r.carUI->activeSelf());
  EXPECT_EQ(mapTarget(), r.vc);
  EXPECT_EQ(compassTarget(), r.vc);
  EXPECT_TRUE(r.vc->activeSelf());
  EXPECT_EQ(cameraTarget(), r.vc);
}

TEST_F(FormSwitch, TheSwitchIsPaidForByARewardedAdvertisement) {
  RobotConvert& r = *convert;
  r.OnclickCar();
  ObjRef dialog = AdEmpty::Instance->gameObject().find("CustomCanvas/Panel/RewardDialog");
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_EQ(dialog->find("Text_Dialog")->getComponent<Text>()->text(), "是否观看广告切换一次形态");
  dialog->find("Button_No")->getComponent<Button>()->click();
  // 180 frames outlast the stage at 2 s, so a delayed part of an unwanted switch would show up as
  // well.
  seconds(3);
  EXPECT_EQ(r.value, 0) << "declined: nothing changes";
  EXPECT_TRUE(r.vc->activeSelf());
  EXPECT_EQ(cameraTarget(), r.vc);

  r.OnclickCar();
  dialog->find("Button_Yes")->getComponent<Button>()->click();
  EXPECT_EQ(r.value, 0) << "not before the reward";
  // The test plays the host's part and delivers the reward itself. The switch starts inside this
  // call, as value is already 1 before another frame runs.
  AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(r.value, 1);
  EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(FormSwitch, SecondSwitchWithinTwoSecondsStartsAtOnceAndTheFirstStagesStillRun) {
  RobotConvert& r = *convert;
  r.SwitchForm();
  seconds(1);
  r.SwitchForm();  // back towards the car at once
  EXPECT_EQ(r.value, 0);
  EXPECT_TRUE(r.robot->activeSelf());
  // 63 frames on is frame 123 of the first switch, past its stage at 120 but short of the second
  // one's at 60 + 120 = 180. The next 60 frames reach 183.
  seconds(1.05);
  EXPECT_TRUE(r.WalkingRobot->activeSelf()) << "the first switch's stage at 2 s still ran";
  EXPECT_TRUE(r.robotUI->activeSelf());
  seconds(1);
  EXPECT_TRUE(r.carUI->activeSelf()) << "then the second one's";
  EXPECT_TRUE(r.vc->activeSelf());
}

TEST_F(FormSwitch, BackInTheCarBeforeTheWeaponRequestNothingIsRequested) {
  RobotConvert& r = *convert;
  Ref<InputControl> input = r.Robotplayer->getComponent<InputControl>();
  r.SwitchForm();
  seconds(2.5);
  // At frame 150 the first switch's stage at 2 s is done but its weapon request, due at frame 300,
  // is still pending. The 240 frames below run to 390, so that moment passes in car form.
  r.SwitchForm();
  seconds(4);
  EXPECT_TRUE(r.vc->activeSelf());
  EXPECT_FALSE(input->selectNextWeapon);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
