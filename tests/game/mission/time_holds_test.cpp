// Panels that hold game time at 0 keep holding it through pause, resume and reward answers, and
// taking a way out of the mission always gets out.
#include "mission_fixture.h"

namespace pm::test {
namespace {

class TimeHolds : public MissionRun {
 protected:
  // Mission 2 with a 3 s countdown, brought to the named panel.
  LevelManagers& on(const std::string& panel) {
    scene.countdowns[1] = {0, 3};
    LevelManagers& lm = play(2);
    frames(1);
    if (panel == "Objective") return lm;
    lm.onObjOK();
    if (panel == "LevelCompleteDialouge") {
      lm.onComplete();
      seconds(2.1);
    } else if (panel == "Levelfield after its delay") {
      lm.LevelField();
      seconds(1.6);
    } else if (panel == "Levelfield at time-up") {
      seconds(3.1);
    }
    return lm;
  }
  std::string label() { return countdown().TimerText->text(); }
};

TEST_F(TimeHolds, NothingThePlayerDoesOnAHoldingPanelLetsTimeRun) {
  for (std::string panel :
       {"Objective", "LevelCompleteDialouge", "Levelfield after its delay", "Levelfield at time-up"}) {
    SCOPED_TRACE(panel);
    LevelManagers& lm = on(panel);
    const std::string shown = panel.substr(0, panel.find(' '));
    ASSERT_TRUE(active(shown.c_str()));
    ASSERT_EQ(engine.timeScale(), 0);
    const bool lightsBefore = lights().activeLight;
    frames(1);
    const std::string before = label();

    lm.Pause();
    lm.Resume();
    EXPECT_EQ(engine.timeScale(), 0) << "resume returns to the held state";
    EXPECT_EQ(lights().activeLight, lightsBefore);
    // A paid form switch answered while the panel is shown.
    AdEmpty::Instance->ShowRewardPanel("q", [] {});
    AdEmpty::Instance->Btn_Yes();
    AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(engine.timeScale(), 0) << "the reward answer does not start the clock";
    seconds(10);
    EXPECT_EQ(label(), before);
    EXPECT_TRUE(active(shown.c_str()));
    if (panel == "Objective") {
      EXPECT_FALSE(active("L2_Enemy")) << "the start sequence waits for OK";
    } else {
      EXPECT_EQ(active("Levelfield"), panel.starts_with("Levelfield"))
          << "no failure over the complete panel";
    }
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(TimeHolds, PauseAndTheRewardWaitEachHoldUntilTheirOwnEnd) {
  LevelManagers& lm = on("running");
  // Paused while the advertisement runs: its answer leaves the game paused.
  AdEmpty::Instance->ShowRewardPanel("q", [] {});
  AdEmpty::Instance->Btn_Yes();
  lm.Pause();
  AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 0);
  lm.Resume();
  EXPECT_EQ(engine.timeScale(), 1);
  // The other way round: resuming does not cut the advertisement short.
  AdEmpty::Instance->Btn_Yes();
  lm.Pause();
  lm.Resume();
  EXPECT_EQ(engine.timeScale(), 0);
  AdEmpty::Instance->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 1);
  // OK pressed behind the pause dialog starts the mission only on Resume.
  LevelManagers& next = on("Objective");
  next.Pause();
  next.onObjOK();
  EXPECT_EQ(engine.timeScale(), 0);
  next.Resume();
  EXPECT_EQ(engine.timeScale(), 1);
  // On the failed panel before its freeze: time runs on after Resume, the lights stay off.
  LevelManagers& failing = on("running");
  failing.LevelField();
  failing.Pause();
  failing.Resume();
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(lights().activeLight);
  seconds(1.6);
  EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(TimeHolds, LeavingInTheLastSecondReachesTheMainMenuOnce) {
  struct Case {
    const char* name;
    std::function<void(LevelManagers&)> setUp;
  };
  std::vector<Case> cases = {
      {"countdown about to run out", [&](LevelManagers&) { seconds(2.5); }},
      {"failure's freeze pending",
       [&](LevelManagers& lm) {
         lm.LevelField();
         seconds(0.8);
       }},
      {"complete panel pending",
       [&](LevelManagers& lm) {
         lm.onComplete();
         seconds(1.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A handle: a gate left over from a case that went wrong may unload this mission.
    Ref<LevelManagers> lm = on("running").self<LevelManagers>();
    c.setUp(*lm);
    lm->Pause();
    const int loads = engine.transcript().count("scene", "MainMenu");
    lm->MainMenu();
    lm->MainMenu();
    lm->Restart();
    lm->Pause();
    EXPECT_EQ(engine.timeScale(), 1);
    seconds(1.1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    seconds(1);
    EXPECT_FALSE(AdEmpty::Instance->Loading2->activeSelf()) << "the gate finished";
    EXPECT_EQ(engine.transcript().count("scene", "MainMenu"), loads + 1);
    EXPECT_EQ(engine.timeScale(), 1);
  }
}

}  // namespace
}  // namespace pm::test
