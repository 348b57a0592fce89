#include <gtest/gtest.h>

#include "ads/channel/ad_empty.h"
#include "mission/level_managers.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "traffic/s_traffic_car_controller.h"

namespace pm::test {
namespace {

class GameplayScene : public ::testing::Test {
 protected:
  GameplayScene() {
    AdEmpty::ResetClassState();
    LevelManagers::ResetClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameplayScene(engine);
  }
  ~GameplayScene() override {
    AdEmpty::ResetClassState();
    LevelManagers::ResetClassState();
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
  ObjRef named(const std::string& path) { return engine.find(path); }
  Engine engine;
};

TEST_F(GameplayScene, BuildsEveryMissionAndRunsWithoutSceneErrors) {
  engine.settings().setInt("LevelNo", 2);
  engine.loadSceneNow(0);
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

}  // namespace
}  // namespace pm::test
