/*
 * Plays missions to their end and checks what each outcome shows, stores and does to game time. A
 * win stores the unlock at once and shows its panel two seconds of game time later; a failure
 * shows its panel at once and freezes 1.5 seconds later. Many tests act inside these delays, where
 * the first outcome must hold against the other. The rest covers the panel buttons, which load a
 * scene, return to the menu or swap panels.
 */
#include "mission_fixture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

class Outcomes : public MissionRun {
 protected:
  // Mission `n` running: OK pressed, log output back on so the panels' lines can be read.
  LevelManagers& running(int n) {
    LevelManagers& lm = play(n);
    frames(1);
    lm.onObjOK();
    engine.log().setEnabled(true);
    return lm;
  }
  // Raises the shared count first and passes on the new total, so the first call after a load
  // reports 1. The count is static and starts afresh with each loaded mission.
  void kill(LevelManagers& lm) { lm.RobotKillCount(++LevelManagers::Count); }
};

TEST_F(Outcomes, ThirdKillOfMissionThreeCompletesAndTheCompletePanelFollowsTwoSecondsLater) {
  LevelManagers& lm = running(3);
  // Mission 3 is the last one unlocked, so completing it has to raise the number to 4 and the
  // earlier kills must not.
  engine.settings().setInt("UnlockLevels", 3);
  kill(lm);
  EXPECT_EQ(text("Level-3Text"), "1/3");
  kill(lm);
  EXPECT_EQ(text("Level-3Text"), "2/3");
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 3);
  kill(lm);
  EXPECT_EQ(text("Level-3Text"), "3/3");
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 4) << "stored at once";
  EXPECT_FALSE(lights().activeLight);
  seconds(1.9);
  EXPECT_FALSE(active("LevelCompleteDialouge"));
  EXPECT_EQ(engine.timeScale(), 1);
  seconds(0.2);
  EXPECT_TRUE(active("LevelCompleteDialouge"));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_TRUE(engine.log().contains("冻结时间"));
  kill(lm);
  EXPECT_EQ(text("Level-3Text"), "4/3") << "past the target the label still counts";
  // Hides the panel and lets time run again, so that a second completion caused by the fourth kill
  // would become visible within the three seconds.
  lm.LevelCompleteDialouge->setActive(false);
  engine.setTimeScale(1);
  seconds(3);
  EXPECT_FALSE(active("LevelCompleteDialouge")) << "and nothing completes again";
}

TEST_F(Outcomes, PauseInsideTheTwoSecondsHoldsTheCompletePanelBack) {
  LevelManagers& lm = running(2);
  kill(lm);
  kill(lm);
  // One of the two seconds is used up before the pause. The 30 seconds of pause do not count; 0.9
  // more make 1.9, still too early, and 0.2 more pass the mark.
  seconds(1);
  lm.Pause();
  EXPECT_TRUE(active("Pause_Dialouge_Box"));
  EXPECT_EQ(engine.timeScale(), 0);
  seconds(30);
  EXPECT_FALSE(active("LevelCompleteDialouge"));
  lm.Resume();
  EXPECT_TRUE(lights().activeLight);
  EXPECT_FALSE(active("Pause_Dialouge_Box"));
  seconds(0.9);
  EXPECT_FALSE(active("LevelCompleteDialouge"));
  seconds(0.2);
  EXPECT_TRUE(active("LevelCompleteDialouge"));
}

TEST_F(Outcomes, AFailureInTheSecondsBeforeTheCompletePanelDoesNotUndoTheWin) {
  struct Case {
    const char* name;
    float countdown;
    std::function<void(LevelManagers&)> fail;
  };
  const std::vector<Case> cases = {
      {"the robot dies", 60, [](LevelManagers& lm) { lm.RobotHealthOut(); }},
      {"time runs out", 2, [this](LevelManagers&) { seconds(1.2); }},
      {"the revive bar runs out", 60, [](LevelManagers& lm) { lm.LevelField(); }},
      {"no video, OK", 60, [](LevelManagers& lm) { lm.OkButtonNoVideoAvailable(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 1 is mission 2. For the case where time runs out, the countdown starts at 0:02: the
    // win comes at 0.9 s and the second tick at about 2 s, before the panel is due at 2.9 s.
    scene.countdowns[1] = {0, c.countdown};
    LevelManagers& lm = running(2);
    seconds(0.9);
    kill(lm);
    kill(lm);
    c.fail(lm);
    EXPECT_FALSE(active("Levelfield"));
    EXPECT_EQ(engine.timeScale(), 1) << "the complete panel still comes";
    seconds(2.2);
    EXPECT_TRUE(active("LevelCompleteDialouge"));
    EXPECT_FALSE(active("Levelfield"));
    EXPECT_EQ(engine.timeScale(), 0);
    // The win of mission 2 unlocked 3, and none of the failures takes that back.
    EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 3);
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Outcomes, AKillAfterTheFailureDoesNotCompleteUntilARevive) {
  LevelManagers& lm = running(2);
  engine.settings().setInt("UnlockLevels", 2);
  kill(lm);
  lm.LevelField();  // time runs on for 1.5 s: a missile in flight may still hit
  seconds(0.5);
  // The second kill reaches the target of 2 after the failure. The four seconds that follow exceed
  // the two-second delay, so a panel on its way would have to show.
  kill(lm);
  seconds(4);
  EXPECT_TRUE(active("Levelfield"));
  EXPECT_FALSE(active("LevelCompleteDialouge"));
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 2) << "a failed mission unlocks nothing";
  lm.onComplete();  // the station's trigger, say
  lm.Pause();
  // Resuming sets time going again after the failure's freeze, so a delayed complete panel could
  // appear in the next seconds if the call above had started one.
  lm.Resume();
  seconds(3);
  EXPECT_FALSE(active("LevelCompleteDialouge"));

  // Revived, the mission goes on: the target it already reached now completes it.
  lm.AfterTimerWatchVideo();
  EXPECT_FALSE(active("Levelfield"));
  // No further kill is needed: the revive itself finds the target reached and stores the unlock
  // before any frame runs.
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 3);
  seconds(2.1);
  EXPECT_TRUE(active("LevelCompleteDialouge"));
  EXPECT_FALSE(active("Levelfield"));
}

TEST_F(Outcomes, MissionOneCountsKillsButCompletesOnlyAtTheStation) {
  LevelManagers& lm = running(1);
  // The target is 0, so the kills go past it from the first one on and do not complete the
  // mission.
  for (int i = 1; i <= 3; ++i) {
    kill(lm);
    EXPECT_EQ(text("Level-1Text"), std::to_string(i) + "/0");
  }
  seconds(3);
  EXPECT_FALSE(active("LevelCompleteDialouge"));
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 0);
}

TEST_F(Outcomes, CompletionNeverLowersTheUnlockedCount) {
  LevelManagers& lm = running(2);
  // Completing mission 2 would store 3, which is less than 6, so the 6 stays. Mission 10 then
  // raises it to 11, one past the last mission.
  engine.settings().setInt("UnlockLevels", 6);
  lm.onComplete();
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 6);
  LevelManagers& last = running(10);
  last.onComplete();
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 11);
}

TEST_F(Outcomes, NextStoresTheFollowingMissionAndWrapsAfterTen) {
  struct Case {
    int from, to;
  };
  // An ordinary step, the wrap from 10 to 1, and 9 to 10, which must not wrap yet.
  for (Case c : {Case{4, 5}, Case{10, 1}, Case{9, 10}}) {
    SCOPED_TRACE(c.from);
    LevelManagers& lm = running(c.from);
    host->calls.clear();
    engine.setTimeScale(0);
    lm.Next();
    EXPECT_EQ(engine.settings().getInt("LevelNo"), c.to);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_TRUE(engine.log().contains("下一步按钮"));
    EXPECT_EQ(host->count("ADShowNative"), 1);
    // The scene changes in the next frame. From then on lm belongs to the replaced scene, so the
    // new controller is read through LevelManagers::ls.
    frames(1);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_EQ(LevelManagers::ls->uservalue, c.to) << "the new controller set up the next mission";
  }
}

TEST_F(Outcomes, NextAfterEraseAllStartsMissionOne) {
  LevelManagers& lm = running(6);
  engine.settings().eraseAll();
  EXPECT_EQ(lm.uservalue, 6) << "the running mission keeps its number";
  lm.Next();
  // Next goes by the stored number and not by the controller's 6, which would have given 7.
  EXPECT_EQ(engine.settings().getInt("LevelNo"), 1);
}

TEST_F(Outcomes, RestartReloadsTheSameMissionWithAFreshCount) {
  LevelManagers& lm = running(5);
  kill(lm);
  kill(lm);
  lm.LevelField();
  EXPECT_TRUE(active("Levelfield"));
  EXPECT_FALSE(lights().activeLight);
  lm.Restart();
  EXPECT_TRUE(engine.log().contains("重新开始按钮"));
  EXPECT_TRUE(lights().activeLight);
  EXPECT_FALSE(active("Levelfield"));
  // Lets the reload take place. The new mission has to begin at zero kills, although the count is
  // static and stood at 2.
  frames(2);
  EXPECT_EQ(LevelManagers::Count, 0);
  EXPECT_EQ(LevelManagers::ls->uservalue, 5);
  EXPECT_EQ(engine.settings().getInt("LevelNo"), 5);
  EXPECT_EQ(text("Level-5Text"), "0/5");
}

TEST_F(Outcomes, FailedPanelShowsAtOnceAndFreezesOneAndAHalfSecondsLater) {
  LevelManagers& lm = running(2);
  lm.LevelField();
  EXPECT_TRUE(active("Levelfield"));
  EXPECT_EQ(engine.timeScale(), 1);
  // 1.4 s is just short of the freeze, and 0.2 s more pass it.
  seconds(1.4);
  EXPECT_EQ(engine.timeScale(), 1);
  seconds(0.2);
  EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(Outcomes, MainMenuGoesThroughTheSecondLoadingPanel) {
  LevelManagers& lm = running(3);
  engine.setTimeScale(0);
  host->calls.clear();
  lm.MainMenu();
  EXPECT_TRUE(engine.log().contains("暂停界面主页按钮/游戏失败界面主页按钮/游戏胜利界面主页按钮"));
  EXPECT_TRUE(engine.log().contains("非小米平台，原生已禁用")) << "VIVO refuses the native ad";
  // The ad is refused before it reaches the host, so not even a failed request is recorded.
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_TRUE(AdEmpty::Instance->Loading2->activeSelf());
  // The loading panel stays up for a second before the menu loads, and for about another after
  // that. The facade is reached through its static instance on both sides of the scene change.
  seconds(1.05);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  seconds(1);
  EXPECT_FALSE(AdEmpty::Instance->Loading2->activeSelf());
}

TEST_F(Outcomes, PoliceLightsButtonAlternatesWhateverThePanelsDid) {
  LevelManagers& lm = running(2);
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    lm.CarSoundOn();
    seen.push_back(lights().activeLight);
  }
  // The lights are on when the mission runs, so the first press turns them off.
  EXPECT_THAT(seen, ElementsAre(false, true, false, true));
  // After four presses the button is due to switch off. The pause has already done that, so the
  // next press changes nothing that can be seen.
  lm.Pause();  // lights off, the button's state unchanged
  lm.CarSoundOn();
  EXPECT_FALSE(lights().activeLight) << "the next press repeats the current state";
}

TEST_F(Outcomes, RateUsPathSwapsThePanelsAfterItsDelay) {
  LevelManagers& lm = running(2);
  lm.Rate_us_Dialouge->setActive(true);
  engine.setTimeScale(0);
  lm.Later();
  EXPECT_EQ(engine.timeScale(), 1);
  seconds(1.05);
  EXPECT_FALSE(active("Rate_us_Dialouge"));
  EXPECT_TRUE(active("LevelCompleteDialouge"));
  EXPECT_EQ(engine.timeScale(), 0);
  lm.Rate_us_Dialouge->setActive(true);
  lm.rate_us();
  // Time is still at 0 from the swap above, so the delay in rate_us never runs down and the panel
  // stays, even after 300 frames.
  seconds(5);
  EXPECT_TRUE(active("Rate_us_Dialouge")) << "rate_us does not resume time itself";
}

}  // namespace
}  // namespace pm::test
