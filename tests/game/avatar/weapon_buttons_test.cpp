/*
 * Presses the avatar's on-screen controls by calling their handlers directly and checks what each
 * press leaves behind. The WeaponButtons fixture puts a gun and a missile launcher on one HUD
 * object, both firing the same template from the same point, and its tests count shots, sounds and
 * visible effects while frames run the timers down. The other two tests build small scenes of
 * their own: one cycles the steering scheme and the buttons shown for it, the other sends a
 * trigger contact to a sensor that enables a ledge's collider.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/avatar/control_changebtn.h"
#include "game/avatar/edge_climb_trigger.h"
#include "game/avatar/fire_button.h"
#include "game/avatar/missile.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

class WeaponButtons : public ::testing::Test {
 protected:
  WeaponButtons() {
    registerGameContent(engine);
    // Both weapons name this template, so whatever they launch becomes an object called "Shot",
    // which is what shots() looks for.
    engine.registerTemplate("Shot", [](Engine& e) -> GameObject& { return e.createObject("Shot"); });
    engine.build([&] {
      GameObject& hud = e().createObject("HUD");
      GameObject& point = e().createObject("Fireside");
      point.setPosition({1, 2, 3});
      gun = &hud.addComponent<FireButton>();
      gun->Fireside = point.ref();
      gun->BulletPrefeb = Template{"Shot"};
      gun->img1 = e().createObject("img1", {}, false).ref();
      gun->img2 = e().createObject("img2", {}, false).ref();
      // The launcher is given this same source further down, so played() mixes the sounds of both
      // weapons. The counts below hold because each test fires only one of them.
      gun->gun = hud.addComponent<AudioSource>().self<AudioSource>();
      gun->gunsound = AudioClip::create("shot", 0.2);

      launcher = &hud.addComponent<Missile>();
      launcher->Fireside = point.ref();
      launcher->BulletPrefeb = Template{"Shot"};
      launcher->img = e().createObject("img", {}, false).ref();
      launcher->SmokeParticle = e().createObject("Smoke", {}, false).ref();
      GameObject& btn = e().createObject("MissileBtn");
      // Starts off so that the later call to Interactable() has a visible effect.
      btn.addComponent<Button>().interactable = false;
      launcher->MissileBtn = btn.ref();
      launcher->MissileS = gun->gun;
      launcher->Missilesound = AudioClip::create("launch", 0.5);
    });
    engine.runFrame();
  }
  Engine& e() { return engine; }
  int shots() {
    int n = 0;
    // Counts by name over the objects present, so the result is a running total only as long as
    // fired shots stay in the scene.
    for (ObjRef& g : engine.allObjects()) n += g->name() == "Shot";
    return n;
  }
  Engine engine;
  FireButton* gun = nullptr;
  Missile* launcher = nullptr;
};

TEST_F(WeaponButtons, EveryGunPressFiresAndTheFlashEndsTenthOfASecondAfterTheFirst) {
  gun->BulletFireDown();
  EXPECT_TRUE(gun->img1->activeSelf());
  EXPECT_TRUE(gun->img2->activeSelf());
  engine.runFrame();  // 1/60 s later
  gun->BulletFireDown();
  EXPECT_EQ(shots(), 2);
  for (ObjRef& g : engine.allObjects()) {
    if (g->name() == "Shot") {
      EXPECT_EQ(g->position(), Vec3(1, 2, 3));
    }
  }
  // With the frame already run, these five make six, or 0.1 s after the first press but only 5/60
  // s after the second. The flash is gone by then, so a second press does not extend it.
  for (int i = 0; i < 5; ++i) engine.runFrame();
  EXPECT_FALSE(gun->img1->activeSelf()) << "the first press's timer cut the second flash short";
  EXPECT_EQ(gun->gun->played().size(), 2u);
  gun->BulletFireUp();
  EXPECT_EQ(shots(), 2);
}

TEST_F(WeaponButtons, AnEmptyLauncherLaunchesShowsAndPlaysNothingAndSaysItIsEmpty) {
  // The fixture's button has no caption. The launcher's empty message is read back from a child
  // named "Text", so one is added with a different wording to begin with.
  engine.createObject("Text", launcher->MissileBtn).addComponent<Text>().setText("导弹");
  launcher->BulletFireDown();
  EXPECT_EQ(launcher->c, 1);
  EXPECT_EQ(shots(), 1);
  // 31 frames are just over half a second, by which time the launch image and the smoke have to be
  // off again.
  for (int i = 0; i < 31; ++i) engine.runFrame();
  EXPECT_FALSE(launcher->img->activeSelf());
  EXPECT_FALSE(launcher->SmokeParticle->activeSelf());

  // c counts missiles launched, not missiles left. One below the limit leaves exactly one, without
  // firing all the others.
  launcher->c = Missile::kMaxMissiles - 1;
  launcher->BulletFireDown();  // the last one
  EXPECT_EQ(shots(), 2);
  EXPECT_EQ(launcher->MissileBtn->find("Text")->getComponent<Text>()->text(), Missile::kEmptyCaption);
  // Lets the last launch's effects end first; otherwise the checks after the empty press could see
  // that launch's image and smoke.
  for (int i = 0; i < 31; ++i) engine.runFrame();
  launcher->BulletFireDown();
  EXPECT_EQ(shots(), 2);
  EXPECT_EQ(launcher->c, Missile::kMaxMissiles);
  EXPECT_EQ(launcher->MissileS->played().size(), 2u) << "no launch sound for nothing launched";
  EXPECT_FALSE(launcher->img->activeSelf());
  EXPECT_FALSE(launcher->SmokeParticle->activeSelf());

  launcher->Interactable();
  EXPECT_TRUE(launcher->MissileBtn->getComponent<Button>()->interactable);
}

TEST(ControlScheme, PressesCycleTiltWheelButtons) {
  Engine engine;
  ControlChangebtn* btn = nullptr;
  MobileControls* controls = nullptr;
  engine.build([&] {
    GameObject& car = engine.createObject("Car");
    controls = &car.addComponent<MobileControls>();
    // Different from the expected 0, so the check after the first frame shows a real reset.
    // Nothing here links the button to these controls; it has to find them itself.
    controls->scheme = 2;  // whatever the package had; the button resets it
    GameObject& b = engine.createObject("ControlButton");
    btn = &b.addComponent<ControlChangebtn>();
    btn->SteeringButton = engine.createObject("SteeringButton", {}, false).ref();
    btn->LeftRightButton = engine.createObject("LeftRightButton", {}, false).ref();
    btn->MobileTiltButton = engine.createObject("MobileTiltButton").ref();
    btn->LeftMove = engine.createObject("LeftMove", {}, false).ref();
    btn->RightMove = engine.createObject("RightMove", {}, false).ref();
  });
  engine.runFrame();
  EXPECT_EQ(controls->scheme, 0);
  struct Step {
    int scheme;
    bool steering, leftRight, tilt, moves;
  };
  // Scheme 1 shows the steering button, 2 the left/right button and 0 the tilt button. The move
  // buttons do not follow the scheme alone: they come on at the third press and stay on at the
  // fourth, although that press returns to scheme 1.
  std::vector<Step> steps = {{1, true, false, false, false},
                             {2, false, true, false, false},
                             {0, false, false, true, true},
                             {1, true, false, false, true}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    btn->ChangeControl();
    const Step& s = steps[i];
    EXPECT_EQ(controls->scheme, s.scheme);
    EXPECT_EQ(btn->SteeringButton->activeSelf(), s.steering);
    EXPECT_EQ(btn->LeftRightButton->activeSelf(), s.leftRight);
    EXPECT_EQ(btn->MobileTiltButton->activeSelf(), s.tilt);
    EXPECT_EQ(btn->LeftMove->activeSelf(), s.moves);
    EXPECT_EQ(btn->RightMove->activeSelf(), s.moves);
  }
  // The fourth press left scheme 1, so that value must survive the call.
  controls->ChangeController(7);
  EXPECT_EQ(controls->scheme, 1) << "an unknown scheme changes nothing";
}

TEST(EdgeClimb, AnyEntrySwitchesTheLedgeOn) {
  Engine engine;
  GameObject& ledge = engine.createObject("Ledge");
  BoxCollider& box = ledge.addComponent<BoxCollider>();
  box.setEnabled(false);
  GameObject& sensor = engine.createObject("EdgeTrigger");
  sensor.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = box.self<BoxCollider>();
  GameObject& someone = engine.createObject("Anyone");
  // The contact is handed over directly, without physics. The entering object has no tag and no
  // components, so the sensor cannot be filtering on either.
  engine.deliverTrigger(sensor, TriggerPhase::Enter, Contact{someone.ref(), {}, {}});
  EXPECT_TRUE(box.enabled());
}

}  // namespace
}  // namespace pm::test
