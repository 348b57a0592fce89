/*
 * Runs missions with chosen start times and follows the countdown through its label, the panels
 * and the engine's time scale. Each test starts a mission past its objective text, lets frames
 * pass and reads the label just after a tick is due. Ticks follow game time, so pausing holds
 * them, and time-up, revival and stopping are each checked for what they do to later ticks.
 */
#include "mission_fixture.h"

namespace pm::test {
namespace {

TEST(CountdownLabel, WholeFloatsWithoutDecimalPoint) {
  Engine engine;
  Timer& t = engine.createObject("T").addComponent<Timer>();
  struct Case {
    float minutes, seconds;
    const char* label;
  };
  // Seconds are padded to two digits, so 1 and 5 give "1:05". The numbers are printed as they
  // stand: 60 seconds is not carried into a minute, and -1 and 60 give "-1:60".
  for (Case c : {Case{1, 5, "1:05"}, Case{2, 0, "2:00"}, Case{0, 45, "0:45"}, Case{0, 9, "0:09"},
                 Case{0, 10, "0:10"}, Case{-1, 60, "-1:60"}, Case{-1, 30, "-1:30"}, Case{12, 59, "12:59"}}) {
    t.Minutes = c.minutes;
    t.Seconds = c.seconds;
    EXPECT_EQ(t.label(), c.label);
  }
}

class Countdown : public MissionRun {
 protected:
  // Sets the start time of mission n, counted from 1, before loading, because the scene builder
  // copies it into the countdown during the load. Pressing OK then lets game time run.
  LevelManagers& running(int n, float minutes, float seconds) {
    scene.countdowns[static_cast<size_t>(n - 1)] = {minutes, seconds};
    LevelManagers& lm = play(n);
    frames(1);
    lm.onObjOK();
    return lm;
  }
  std::string label() { return countdown().TimerText->text(); }
};

TEST_F(Countdown, TimeUpOnTheLastTickFailsTheMissionAndTheLabelKeepsItsLastValue) {
  running(2, 0, 3);
  // 1.01 s comes to 61 frames, one more than a full second, so the first tick has surely happened.
  // The whole seconds that follow keep this offset.
  seconds(1.01);
  EXPECT_EQ(label(), "0:02");
  seconds(1);
  EXPECT_EQ(label(), "0:01");
  EXPECT_EQ(engine.timeScale(), 1);
  seconds(1);
  EXPECT_TRUE(active("Levelfield"));
  EXPECT_FALSE(lights().activeLight);
  EXPECT_EQ(engine.timeScale(), 0) << "frozen at once on time-up";
  EXPECT_FALSE(countdown().enabled());
  EXPECT_EQ(label(), "0:01") << "the tick that reached 0:00 stopped the refresh first";
  EXPECT_EQ(countdown().Minutes, 0);
  EXPECT_EQ(countdown().Seconds, 0);
}

TEST_F(Countdown, TicksBorrowAMinuteAndTimeUpComesOnTheRightTick) {
  running(3, 1, 0);
  seconds(1.01);
  EXPECT_EQ(label(), "0:59");
  // 58 more ticks take 0:59 down to 0:01, which makes 59 in total. The mission must still be
  // running here and fail on the next tick.
  seconds(58);
  EXPECT_EQ(label(), "0:01");
  EXPECT_FALSE(active("Levelfield"));
  seconds(1);
  EXPECT_TRUE(active("Levelfield")) << "the 60th tick";
}

TEST_F(Countdown, PauseHoldsTheCountdown) {
  LevelManagers& lm = running(4, 3, 0);
  seconds(1.01);
  EXPECT_EQ(label(), "2:59");
  lm.Pause();
  // 1200 frames pass with game time stopped. A tick chain on the real clock would have brought the
  // label down to 2:39.
  seconds(20);
  EXPECT_EQ(label(), "2:59");
  lm.Resume();
  seconds(1);
  EXPECT_EQ(label(), "2:58");
}

TEST_F(Countdown, ReviveSetsTheMissionsTimeAndGetsThePlayerBackIntoTheMission) {
  LevelManagers& lm = running(2, 0, 2);
  seconds(2.01);
  ASSERT_TRUE(active("Levelfield"));
  lm.AfterTimerWatchVideo();
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_TRUE(countdown().enabled());
  frames(1);
  EXPECT_EQ(label(), "1:30");
  // 57 frames after the revive's first one no tick has come, and 6 more bring it. The revived
  // countdown thus gets a full first second.
  seconds(0.95);
  EXPECT_EQ(label(), "1:30");
  seconds(0.1);
  EXPECT_EQ(label(), "1:29");
  EXPECT_FALSE(active("Levelfield")) << "the failed panel goes";
  EXPECT_TRUE(lights().activeLight);
  // Long enough for a delayed freeze from the failure to strike if it were still waiting. Three
  // ticks take 1:29 to 1:26.
  seconds(3);
  EXPECT_EQ(engine.timeScale(), 1) << "the freeze left pending from the failure was cancelled";
  EXPECT_EQ(label(), "1:26");
  EXPECT_FLOAT_EQ(lm.reviveTimeBar->fillAmount(), 1);
}

TEST_F(Countdown, ReviveTimesPerMission) {
  const char* expected[] = {"1:30", "1:30", "2:00", "2:00", "2:30", "3:00", "3:30", "4:00", "4:30", "5:00"};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    // One second on the clock, so a single tick brings the time-up that the revive follows.
    LevelManagers& lm = running(n, 0, 1);
    seconds(1.01);
    lm.AfterTimerWatchVideo();
    frames(1);
    EXPECT_EQ(label(), expected[n - 1]);
  }
}

// However the revives come, one tick chain runs: a revive while the countdown still runs (a late
// answer), and one after the robot's death between two ticks.
TEST_F(Countdown, ReviveKeepsOneTickChain) {
  LevelManagers& lm = running(6, 5, 0);
  seconds(0.5);
  lm.AfterTimerWatchVideo();  // 3:00
  seconds(1.01);
  EXPECT_EQ(label(), "2:59");
  seconds(0.5);
  lm.RobotHealthOut();
  EXPECT_TRUE(active("Levelfield"));
  lm.AfterTimerWatchVideo();
  // A second revive straight after the first must replace its tick chain and not add one. From
  // 3:00, ten ticks give 2:50; two chains would have taken off about twice as much.
  lm.AfterTimerWatchVideo();
  seconds(10.01);
  EXPECT_EQ(label(), "2:50") << "one tick per second of game time";
}

TEST_F(Countdown, StopTimerAndMinusMinuteStandTheCountdownStill) {
  running(7, 2, 30);
  countdown().StopTimer();
  // Over a second of game time passes, and the label shows the stopped value without a tick taken
  // from it.
  seconds(1.01);
  EXPECT_EQ(label(), "-1:60");
  seconds(10);
  EXPECT_EQ(label(), "-1:60");
  EXPECT_FALSE(active("Levelfield")) << "never reaches time-up";

  running(8, 0, 30);
  // Takes effect on 0:30, so the seconds stay and only the minutes become -1. Five seconds later
  // nothing has been counted off.
  countdown().MinusMinute();
  seconds(5);
  EXPECT_EQ(label(), "-1:30");
  EXPECT_FALSE(active("Levelfield"));
}

TEST_F(Countdown, NoVideoOkFailsTheMissionAndFreezesLater) {
  LevelManagers& lm = running(2, 5, 0);
  lm.NoVideoAvailableDialogue->setActive(true);
  engine.setTimeScale(0);
  lm.OkButtonNoVideoAvailable();
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(active("NoVideoAvailableDialogue"));
  EXPECT_TRUE(active("Levelfield"));
  seconds(1.6);
  EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(Countdown, TimeUpWithAnotherCheckOnlyFreezes) {
  LevelManagers& lm = running(2, 5, 0);
  // With this check string the call stops time and the countdown but leaves the failed panel
  // hidden, unlike the time-up in the tests above.
  lm.RewardedVideoDialogueShow("Other");
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_FALSE(countdown().enabled());
  EXPECT_FALSE(active("Levelfield"));
}

}  // namespace
}  // namespace pm::test
