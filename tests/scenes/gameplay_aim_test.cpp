// Aim in the mission scene: shots leave the muzzle for the point under the crosshair at any range,
// and on touch the assist helps a near miss onto a target while a mouse aims on its own.
#include <gtest/gtest.h>

#include "avatar/fire_button.h"
#include "avatar/missile.h"
#include "avatar/robot_convert.h"
#include "mission/hit_mark_color.h"
#include "mission/level_managers.h"
#include "platform/input/input_state.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/ui/button.h"
#include "support/gameplay_fixture.h"

namespace pm::test {
namespace {

class AimTest : public GameplayFixture {
 protected:
  // Mission 3 in the robot form, its enemies standing still out of the way.
  void robotForm() {
    start(3);
    engine.find("Objective/OK")->getComponent<Button>()->click();
    seconds(2.1);
    engine.find("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
    seconds(3);  // transformed and standing
    for (ObjRef e : engine.find("L3_Enemy")->children()) {
      e->getComponent<EnemyAI>()->setEnabled(false);
      e->setPosition(e->position() + Vec3{0, 0, 300});
    }
    aim = engine.find("Robotplayer")->getComponent<Aim>();
    ASSERT_TRUE(aim);
  }
  // Enemy `which` on the street `metres` ahead, `side` degrees right of the crosshair's ray seen
  // from above, turned `facing` degrees from facing the player.
  GameObject& enemyAhead(int which, float metres, float side, float facing) {
    Vec3 dir = aim->direction();
    dir.y = 0;
    dir = Quat::angleAxis(side, Vec3::up()).rotate(dir.normalized());
    GameObject& e = *engine.find("L3_Enemy")->child(which);
    Vec3 at = aim->origin() + dir * metres;
    e.setPosition({at.x, 0, at.z});
    e.setRotation(Quat::lookRotation(Quat::angleAxis(facing, Vec3::up()).rotate(-dir)));
    seconds(0.1);  // the physics takes in the move at its next step
    return e;
  }
  Ref<Aim> aim;
};

TEST_F(AimTest, AMissileUnderTheCrosshairKillsAtAnyRange) {
  robotForm();
  Missile& launcher = *engine.find("robotUI")->getComponent<Missile>();
  int kills = 0;
  HitMarkColor& cross = *engine.find("Eye")->getComponent<HitMarkColor>();
  // Facing the player: the missile goes through the chest's armour.
  for (float metres : {15.0f, 50.0f, 80.0f}) {
    SCOPED_TRACE(testing::Message() << metres << " m");
    GameObject& e = enemyAhead(kills, metres, 0, 0);
    EXPECT_TRUE(cross.onTarget) << "red over it";
    launcher.BulletFireDown();
    seconds(0.6);
    EXPECT_EQ(LevelManagers::Count, ++kills);
    EXPECT_FALSE(e.activeSelf());
  }
  EXPECT_FALSE(cross.onTarget) << "white over the empty street";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(AimTest, OnTouchATapThreeDegreesOffHitsWithAMouseItMisses) {
  robotForm();
  FireButton& gun = *engine.find("robotUI")->getComponent<FireButton>();
  InputState& in = engine.extension<InputState>();
  struct Case {
    InputState::Pointer pointer;
    float side;
    bool hits;
  };
  const Case cases[] = {
      {InputState::Pointer::Mouse, 3, false},
      {InputState::Pointer::Touch, 3, true},
      {InputState::Pointer::Touch, -3, true},
      {InputState::Pointer::Touch, 8, false},  // well outside the cone
  };
  int kills = 0, which = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.pointer == InputState::Pointer::Touch ? "touch " : "mouse ")
                                    << c.side);
    in.setPointer(c.pointer);
    // Side on, so the core shows.
    GameObject& e = enemyAhead(which, 40, c.side, 90);
    gun.BulletFireDown();
    seconds(0.5);
    if (c.hits) ++kills, ++which;
    EXPECT_EQ(LevelManagers::Count, kills);
    EXPECT_EQ(e.activeSelf(), !c.hits);
  }
}

TEST_F(AimTest, OnTouchTheLookSlowsNearATargetAndDriftsOntoItOnlyWhileMoving) {
  robotForm();
  InputState& in = engine.extension<InputState>();
  enemyAhead(0, 40, 2, 0);
  in.setPointer(InputState::Pointer::Touch);
  EXPECT_FLOAT_EQ(aim->steer(0, false), 0) << "still: no pull";
  float pulled = aim->steer(0, true);
  EXPECT_GT(pulled, 0) << "towards the target on the right";
  EXPECT_LE(pulled, aim->maxPull);
  EXPECT_LT(std::abs(aim->steer(2, false)), 2) << "friction";
  in.setPointer(InputState::Pointer::Mouse);
  EXPECT_FLOAT_EQ(aim->steer(2, true), 2) << "a mouse turns as it is moved";
}

}  // namespace
}  // namespace pm::test
