// Screens a player leaves alone show one picture, so the window draws them once: the main menu and
// a paused mission build the same frame turn after turn, while play goes on changing it.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/options.h"
#include "game/progress_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/frame_digest.h"
#include "platform/ui/button.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

class StillScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameClassState();
    EngineConfig config;
    config.headless = true;
    engine = std::make_unique<Engine>(config);
    registerGame(*engine, Options{});
  }
  void TearDown() override { resetGameClassState(); }
  void seconds(double s) {
    for (long i = 0, n = std::lround(s * 60); i < n; ++i) engine->runFrame(Engine::kHeadlessFrame);
  }
  void click(const char* path) {
    ObjRef o = engine->find(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<Button>()->click()) << path;
  }
  // How many of `frames` frames differ from the one before.
  int changedFrames(int frames) {
    uint64_t last = drawListDigest(buildDrawList(*engine, 1280, 720));
    int changed = 0;
    for (int i = 0; i < frames; ++i) {
      engine->runFrame(Engine::kHeadlessFrame);
      uint64_t now = drawListDigest(buildDrawList(*engine, 1280, 720));
      changed += now != last;
      last = now;
    }
    return changed;
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(StillScreens, TheMenuAndAPausedMissionAreDrawnOnceWhilePlayIsDrawnEveryFrame) {
  engine->loadSceneNow(0);
  seconds(1);
  EXPECT_EQ(changedFrames(120), 0) << "the main menu";

  engine->settings().setInt(keys::LevelNo, 10);
  engine->loadScene("GamePlay");
  seconds(2);
  click("Objective/OK");
  seconds(6);
  EXPECT_GE(changedFrames(60), 55) << "traffic and enemies move in play";

  click("carUI/Pause");
  seconds(3);  // the interstitial that the pause panel shows counts down and goes
  EXPECT_EQ(changedFrames(120), 0) << "the paused mission";
  click("Pause_Dialouge_Box/Resume");
  EXPECT_GE(changedFrames(60), 55) << "resumed";
  EXPECT_EQ(engine->errors().sceneErrorCount(), 0u);
}

}  // namespace
}  // namespace pm::test
