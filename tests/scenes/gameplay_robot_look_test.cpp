// The robot form's looks in the mission scene: it breathes while it stands, its gun arm and gun
// kick back at a shot and its missile pod at a launch, and the muzzle flashes where the shot leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "game/avatar/robot_convert.h"
#include "platform/input/input_state.h"
#include "platform/render/draw_list.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "support/gameplay_fixture.h"

namespace pm::test {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value is needed because q and -q are the same turn. For parts 90 degrees apart the dot
// is 0.7071, its arc cosine 0.7854, and twice that in degrees is 90.
float degreesBetween(Quat a, Quat b) {
  float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push the dot of equal rotations just above 1, where acos gives NaN; std::max in
  // widestTurn would then silently drop that sample.
  return 2 * std::acos(std::min(d, 1.0f)) * 57.2958f;
}

class RobotLook : public GameplayFixture {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can dereference the
  // robot's parts without checking them.
  void SetUp() override {
    GameplayFixture::SetUp();
    engine.loadSceneNow(0);
    engine.runFrame();
    engine.find("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
    seconds(2.5);
    ASSERT_TRUE(engine.find("WalkingRobot/Robot1"));
  }
  // ASSERT_TRUE returns from this helper only: a refused click fails the test, but the lines after
  // the call still run.
  void press(const char* button) { ASSERT_TRUE(engine.find(button)->getComponent<Button>()->click()); }
  // The most a part turns away from where it was at the start, over `s` seconds.
  float widestTurn(GameObject& part, double s) {
    const Quat from = part.localRotation();
    float widest = 0;
    // Sampled at 60 frames to the second, so 1.5 s is 90 frames. Looking at every frame catches a
    // swing that has come back by the end.
    for (long i = 0, n = std::lround(s * 60); i < n; ++i) {
      engine.runFrame(Engine::kHeadlessFrame);
      widest = std::max(widest, degreesBetween(from, part.localRotation()));
    }
    return widest;
  }
};

TEST_F(RobotLook, StandingItBreathesWithTorsoAndArmsAndWalkingTheSwayStops) {
  GameObject& torso = *engine.find("Robot1/Torso");
  GameObject& arm = *engine.find("Robot1/ArmL");
  EXPECT_GT(widestTurn(torso, 1.5), 0.8f) << "the torso sways while standing";
  EXPECT_GT(widestTurn(arm, 1.5), 1.5f) << "and the arms with it";

  engine.extension<InputState>().setAxis("Vertical", 1);
  // A second of walking passes first, so the change from the standing pose is not measured as
  // sway.
  seconds(1);
  EXPECT_LT(widestTurn(torso, 1.5), 0.1f) << "walking, the body strides instead";
  engine.extension<InputState>().setAxis("Vertical", 0);
}

TEST_F(RobotLook, AShotKicksTheGunArmAndGunBackAndTheyReturn) {
  GameObject& arm = *engine.find("Robot1/ArmR");
  GameObject& gun = *engine.find("Robotplayer/Eye/Gun1");
  // Copies of the rest pose, taken before the shot, as the references below follow the moving
  // parts.
  const Vec3 armAt = arm.localPosition(), gunAt = gun.localPosition();
  const Quat gunTurn = gun.localRotation();
  press("robotUI/Gun");
  engine.runFrame(Engine::kHeadlessFrame);
  EXPECT_LT(arm.localPosition().z, armAt.z - 0.12f) << "the arm is pushed back";
  EXPECT_LT(gun.localPosition().z, gunAt.z - 0.1f) << "the gun slides back";
  // Measured against the parent's forward, so the pitch of the view does not count as a tip of the
  // muzzle.
  EXPECT_GT(gun.forward().y, gun.parent()->forward().y + 0.05f) << "its muzzle tips up";
  seconds(0.2);
  EXPECT_NEAR(arm.localPosition().z, armAt.z, 0.04f) << "back where it hangs, but for the sway";
  EXPECT_LT(distance(gun.localPosition(), gunAt), 1e-4f);
  EXPECT_LT(degreesBetween(gun.localRotation(), gunTurn), 0.01f);

  // Fired again and again, the gun settles where it started, not where a kick left it.
  for (int i = 0; i < 5; ++i) {
    press("robotUI/Gun");
    // Shots come closer together than the 0.2 s allowed for settling, so a rest pose taken anew at
    // each shot could creep backwards.
    seconds(0.05);
  }
  seconds(0.2);
  EXPECT_LT(distance(gun.localPosition(), gunAt), 1e-4f);
}

TEST_F(RobotLook, TheMuzzleFlashesAtTheGunsFiringPointMovesWithItAndIsGoneAfterItsLifetime) {
  GameObject& player = *engine.find("Robotplayer");
  ObjRef muzzle = player.find("Eye/Rifle/Fireside");
  ASSERT_TRUE(muzzle);
  press("robotUI/Gun");
  ObjRef flash = engine.find("MuzzleFlash");
  ASSERT_TRUE(flash) << "a flash at the shot";
  // No frame has run since the click, so the flash must be placed by the shot itself.
  EXPECT_LT(distance(flash->position(), muzzle->position()), 1e-3f);
  EXPECT_GT(dot(flash->up(), muzzle->up()), 0.999f) << "its flame along the shot's way";
  Ref<Particles> burst = flash->getComponent<Particles>();
  ASSERT_TRUE(burst);
  EXPECT_LE(burst->lifetime, 0.1f);
  EXPECT_GE(burst->lifetime, 0.05f);
  ObjRef bullet = engine.find("Bullet");
  ASSERT_TRUE(bullet);
  EXPECT_FALSE(bullet->find("MuzzleFlash")) << "the flash does not fly with the bullet";

  // The robot moves on and the flash stays at the muzzle, drawn there.
  player.setPosition(player.position() + Vec3{1, 0, 1});
  engine.runFrame(Engine::kHeadlessFrame);
  ASSERT_TRUE(flash.alive());
  // The player moved about 1.41 units, so a flash left behind would miss this tolerance by far.
  EXPECT_LT(distance(flash->position(), muzzle->position()), 0.05f);
  bool drawn = false;
  for (const DrawItem& it : buildDrawList(engine, 1280, 720).items) drawn = drawn || it.object == flash;
  EXPECT_TRUE(drawn);
  seconds(0.1);
  EXPECT_FALSE(flash.alive()) << "gone after its lifetime";
}

TEST_F(RobotLook, ALaunchKicksTheMissilePodAndPuffsAtItsMouth) {
  GameObject& pod = *engine.find("Robotplayer/Eye/MissilePod");
  const Vec3 podAt = pod.localPosition();
  press("robotUI/MissileBtn");
  ObjRef puff = engine.find("LaunchPuff");
  ASSERT_TRUE(puff);
  // Compared before the next frame, as the kick then moves the pod and its firing point with it.
  EXPECT_LT(distance(puff->position(), pod.find("Fireside")->position()), 1e-3f);
  engine.runFrame(Engine::kHeadlessFrame);
  EXPECT_LT(pod.localPosition().z, podAt.z - 0.15f);
  seconds(0.3);
  EXPECT_LT(distance(pod.localPosition(), podAt), 1e-4f);
  seconds(0.3);
  EXPECT_FALSE(puff.alive());
}

}  // namespace
}  // namespace pm::test
