// The transformation as the player sees it in the mission scene: the old form's HUD goes, the
// camera swings round the transforming model and closes in, the new form lands with a shake and
// its HUD comes back; the enemies hold their fire meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/robot_convert.h"
#include "platform/render/camera_shake.h"
#include "platform/render/draw_list.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/player_health.h"
#include "platform/ui/button.h"
#include "support/gameplay_fixture.h"

namespace pm::test {
namespace {

class Transformation : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    start(10);
    engine.find("Objective/OK")->getComponent<Button>()->click();
    seconds(2.1);
    convert = engine.find("RobotConvert")->getComponent<RobotConvert>();
  }
  bool drawn(ObjRef what) { return isDrawn(buildDrawList(engine, 1280, 720), *what); }
  Vec3 eye() { return buildDrawList(engine, 1280, 720).camera.eye; }
  // The drawn camera's bearing round `model`, seen from above, in degrees.
  float bearing(const GameObject& model) {
    Vec3 off = eye() - model.position();
    return std::atan2(off.x, off.z) * 57.2958f;
  }
  float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  int attacks() {
    int n = 0;
    for (ObjRef e : engine.find("L10_Enemy")->children()) n += e->getComponent<EnemyAI>()->attacks;
    return n;
  }
  Ref<RobotConvert> convert;
};

TEST_F(Transformation, TheOldHudGoesForTheChangeAndTheNewOneComesBackAfter) {
  struct Way {
    ObjRef from, to;
  };
  for (Way way : {Way{convert->carUI, convert->robotUI}, Way{convert->robotUI, convert->carUI}}) {
    SCOPED_TRACE(way.from->name());
    ASSERT_TRUE(drawn(way.from));
    convert->SwitchForm();
    double at = 0;
    for (double step : {0.1, 0.4, 0.5, 0.8}) {  // 0.1, 0.5, 1.0 and 1.8 s in
      seconds(step);
      at += step;
      EXPECT_FALSE(drawn(way.from)) << at << " s in";
      EXPECT_FALSE(drawn(way.to)) << at << " s in";
    }
    seconds(0.4);
    EXPECT_TRUE(drawn(way.to)) << "the new form's HUD after the change";
    EXPECT_FALSE(drawn(way.from));
    seconds(3);
  }
}

TEST_F(Transformation, TheCameraSwingsRoundTheModelAndClosesInThenTheNewFormsCameraTakesOver) {
  struct Way {
    ObjRef model;
    float far;         // the form's own camera from it at the start, at least
    float nearer;      // how much nearer the camera is mid-change, at least
    const char* then;  // the camera after
  };
  // The robot's own camera is over its shoulder, already near.
  for (Way way :
       {Way{convert->CarRobot, 5, 1, "InnerRobot_third"}, Way{convert->robot, 3.5f, 0.3f, "Carcam"}}) {
    SCOPED_TRACE(way.model->name());
    const GameObject& model = *way.model;
    const Vec3 before = eye();
    const double clock = engine.time();
    convert->SwitchForm();
    const float startDistance = flat(before, model.position()), startBearing = bearing(model);
    EXPECT_GT(startDistance, way.far);
    seconds(0.1);
    auto swung = [&] { return std::abs(std::remainder(bearing(model) - startBearing, 360.0f)); };
    EXPECT_LT(swung(), 3) << "a slow start";
    seconds(0.9);
    const float midDistance = flat(eye(), model.position());
    EXPECT_LT(midDistance, startDistance - way.nearer)
        << "nearer the model mid-change than the form's camera was";
    EXPECT_GT(swung(), 20);
    EXPECT_LT(swung(), 40);
    seconds(0.8);
    EXPECT_GT(swung(), 50) << "about 60 degrees round";
    EXPECT_LT(swung(), 65);
    EXPECT_LT(flat(eye(), model.position()), midDistance);
    EXPECT_NEAR(engine.time() - clock, 1.8, 0.02) << "the game's clock runs as ever";
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);

    seconds(0.25);
    const float trauma = engine.extension<CameraShake>().trauma();
    EXPECT_GT(trauma, 0) << "the landing shakes the view";
    EXPECT_LT(trauma, 0.5f) << "a little";
    const Camera* view = frameCamera(engine);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->gameObject().name(), way.then);
    seconds(3);
  }
}

TEST_F(Transformation, EnemiesHoldTheirFireWhileThePlayerTransforms) {
  convert->SwitchForm();
  seconds(2.2);
  GameObject& robot = *engine.find("Robotplayer");
  PlayerHealth& health = *robot.getComponent<PlayerHealth>();
  health.maxHealth = health.health = 1e6f;
  robot.setPosition(engine.find("L10_Enemy")->child(1)->position() + Vec3{0, 0.5f, -22});
  for (int f = 0; f < 60 * 20 && attacks() < 3; ++f) engine.runFrame();
  ASSERT_GE(attacks(), 3) << "they fight the robot";

  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "robot to car" : "car to robot");
    const int fired = attacks();
    convert->SwitchForm();
    for (int f = 0; f < 120; ++f) {
      engine.runFrame();
      for (ObjRef e : engine.find("L10_Enemy")->children()) {
        EXPECT_FALSE(e->activeInHierarchy() && e->getComponent<EnemyAI>()->windingUp()) << "frame " << f;
      }
    }
    EXPECT_EQ(attacks(), fired) << "no shot during the change";
    seconds(0.2);
  }
  const int before = attacks();
  seconds(8);
  EXPECT_GT(attacks(), before) << "they fire again at the robot once it stands";
}

}  // namespace
}  // namespace pm::test
