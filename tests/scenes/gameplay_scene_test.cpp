/*
 * Builds the mission scene on a bare engine with a recording host and checks its objects, texts
 * and error log. The fixture registers the game content and the scene; each test then stores its
 * settings before loading scene 0, because what gets built depends on them. With a mission stored,
 * time stands still until the objective's OK is clicked, so the tests click it before they look
 * for enemies or a running countdown.
 */
#include "scenes/gameplay/gameplay_scene.h"

#include <gtest/gtest.h>

#include "game/ads/channel/ad_empty.h"
#include "game/avatar/robot_convert.h"
#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "game/traffic/s_traffic_car_controller.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

class GameplayScene : public ::testing::Test {
 protected:
  GameplayScene() {
    // Class-level state outlives an engine, so it is cleared on both sides of a test. The
    // destructor's reset runs while the engine member still exists.
    resetGameClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameContent(engine);
    registerGameplayScene(engine);
  }
  ~GameplayScene() override { resetGameClassState(); }
  void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 2.1 s runs 126 frames.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
  ObjRef named(const std::string& path) { return engine.find(path); }
  Engine engine;
};

TEST_F(GameplayScene, BuildsEveryMissionAndRunsWithoutSceneErrors) {
  engine.settings().setInt("LevelNo", 2);
  engine.loadSceneNow(0);
  // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
  // empty log.
  ASSERT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_TRUE(named("Mission2"));
  EXPECT_EQ(named("Level-2Text")->getComponent<Text>()->text(), "0/2");
  EXPECT_GE(engine.findObjectsOfType<S_Traffic_CarController>().size(), 30u);
  seconds(2);
  named("Objective/OK")->getComponent<Button>()->click();
  seconds(2.1);
  ObjRef enemies = named("L2_Enemy");
  ASSERT_TRUE(enemies);
  EXPECT_EQ(enemies->childCount(), 2u);
  seconds(5);
  EXPECT_EQ(named("Mission2/Countdown/TimerText")->getComponent<Text>()->text(), "1:53");
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
}

// A row added to the catalogue is a mission of the scene: its start marker, counter, countdown and
// enemies where the row puts them.
TEST_F(GameplayScene, BuildsAMissionAddedAsARow) {
  // This is a copy, so row 10 stays as it was and the fields not set below keep its values.
  MissionRow extra = missions(engine).row(10);
  extra.killTarget = 3;
  extra.timeLimit = {0, 50};
  extra.enemies = {{{0, -1.2f, 30}}, {{8, -1.2f, 40}}, {{-8, -1.2f, 50}}};
  ASSERT_EQ(missions(engine).add(extra), 11);
  engine.settings().setInt("LevelNo", 11);
  engine.loadSceneNow(0);
  ASSERT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
  EXPECT_EQ(named("Level-11Text")->getComponent<Text>()->text(), "0/3");
  seconds(2);
  named("Objective/OK")->getComponent<Button>()->click();
  seconds(2.1);
  ObjRef enemies = named("L11_Enemy");
  ASSERT_TRUE(enemies);
  ASSERT_EQ(enemies->childCount(), 3u);
  const Vec3 start = named("Missions/Level_Start_Point11")->position();
  // Enemy offsets count from the mission's start marker, and child(2) is the third entry because
  // children count from zero.
  const Vec3 third = start + Vec3{-8, -1.2f, 50};
  EXPECT_EQ(enemies->child(2)->position(), third);
  EXPECT_EQ(named("Mission11/Countdown/TimerText")->getComponent<Text>()->text(), "0:48");
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
}

TEST_F(GameplayScene, EveryTexturedPartWearsTheStoredSkin) {
  engine.registerTag("Count");
  engine.settings().setInt("Color", 2);  // no mission stored: time runs without the objective panel
  engine.loadSceneNow(0);
  engine.runFrame();
  // A missing part or texture comes back as a bracketed text, so the failed comparison says which
  // it was.
  auto texture = [&](const std::string& path) {
    ObjRef part = engine.find(path);
    if (!part) return std::string("(no ") + path + ")";
    Ref<Renderer> r = part->getComponent<Renderer>();
    // A part without a renderer of its own is judged by its first child's.
    if (!r) r = part->child(0)->getComponent<Renderer>();
    return r->material().mainTexture ? r->material().mainTexture->name : std::string("(none)");
  };
  EXPECT_EQ(texture("Car/RobotCar"), "RobotCar_Skin2");
  // The robot's parts start when the robot form is first shown.
  engine.find("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
  seconds(2.1);
  EXPECT_EQ(texture("Robot1/Torso"), "Torso_Skin2");
  EXPECT_EQ(texture("Eye/Gun1"), "Gun1_Skin2");
  EXPECT_EQ(texture("Eye/MissilePod"), "MissilePod_Skin2");
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
