/*
 * Follows a rewarded video from the button press to the grant. A press records the reward's name
 * and the requesting object in static fields and then asks the SDK for a video; a valid
 * rewardValidated event goes through the settings component to that requester, which grants
 * according to the name. A settings component must therefore have started before the event is
 * raised. One fixture checks unlocked levels on the selection screen, the other the revived
 * countdown in a mission.
 */
#include "game/mission/mission_catalogue.h"
#include "game/mission/mission_fixture.h"
#include "mediation_fixture.h"

namespace pm::test {
namespace {

class UnlockByVideo : public MediationRun {
 protected:
  // The settings object from AdsTop survives the next load and keeps its subscription. The count
  // of 3 is stored before the selection screen opens, so the screen starts from it.
  UnlockByVideo() {
    open("AdsTop");  // the first scene with a settings component
    engine.settings().setInt("UnlockLevels", 3);
    open("LevelSelections");
  }
  void pressUnlock() { ASSERT_TRUE(levels().levelunlockButton->click()); }
  void reward(bool valid) { sdk->rewardValidated.raise(MediationReward{valid}); }
};

TEST_F(UnlockByVideo, ValidatedRewardUnlocksTheNextMission) {
  sdk->setReady(MediationAdType::Rewarded, true);
  pressUnlock();
  EXPECT_EQ(sdk->count("show-rewarded"), 1);
  EXPECT_EQ(S_Rewardedvideo::Name, "LevelUnlocks");
  reward(false);
  EXPECT_EQ(unlockCount(), 3) << "an invalid reward grants nothing";
  reward(true);
  EXPECT_EQ(unlockCount(), 4);
  EXPECT_FALSE(locked(4));
  EXPECT_TRUE(marked(5));
  EXPECT_TRUE(engine.log().contains("earncoins:"));
  // No new press is needed: the name and requester are still recorded, so the count goes from 4 to
  // 5.
  reward(true);
  EXPECT_EQ(unlockCount(), 5) << "each valid report grants while the requester exists";
  EXPECT_FALSE(levels().NoVideoDialouges->activeSelf());
}

TEST_F(UnlockByVideo, NoVideoReadyOpensTheDialogAndGrantsNothing) {
  pressUnlock();
  EXPECT_EQ(sdk->count("show-rewarded"), 0);
  EXPECT_TRUE(levels().NoVideoDialouges->activeSelf());
  // The request is recorded even when no video can play; the grant waits for a valid report, which
  // does not come here.
  EXPECT_EQ(S_Rewardedvideo::Name, "LevelUnlocks");
  EXPECT_TRUE(S_AdsSetting::reward_obj);
  EXPECT_EQ(unlockCount(), 3);
}

TEST_F(UnlockByVideo, RewardAfterTheRequestersSceneWasLeftIsDropped) {
  sdk->setReady(MediationAdType::Rewarded, true);
  pressUnlock();
  open("GamePlay");
  reward(true);
  EXPECT_FALSE(S_AdsSetting::reward_obj);
  // A new level-selection screen is not the requester: the late reward still grants nothing there.
  open("LevelSelections");
  reward(true);
  EXPECT_EQ(unlockCount(), 3);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(UnlockByVideo, UnknownOrMissingRewardNamesGrantNothing) {
  S_Rewardedvideo& button = *levels().levelunlockButton->getComponent<S_Rewardedvideo>();
  button.RewardSuccess();  // before any request
  sdk->setReady(MediationAdType::Rewarded, true);
  // Reward names are case-sensitive: "LevelUnlocks" would grant a level, this spelling does not.
  button.ShowRewardedVideo("levelunlocks");
  EXPECT_EQ(sdk->count("show-rewarded"), 1) << "the video is shown whatever the name";
  reward(true);
  EXPECT_EQ(unlockCount(), 3);
  EXPECT_FALSE(engine.log().contains("earncoins:"));
}

// The revive reward in the mission scene.
class ReviveByVideo : public MissionRun {
 protected:
  // The link takes ownership of the scripted SDK; `sdk` is only a borrowed pointer to it. Class
  // state is reset at both ends so that it does not pass between tests.
  ReviveByVideo() {
    resetGameClassState();
    sdk = &engine.extension<MediationLink>().install(std::make_unique<ScriptedMediation>());
  }
  ~ReviveByVideo() override { resetGameClassState(); }
  ScriptedMediation* sdk = nullptr;
};

TEST_F(ReviveByVideo, ValidatedRewardRevivesTheMissionOnce) {
  // Index 1 belongs to mission 2. It gets 0 minutes and 2 seconds, so the 3 seconds below run it
  // out.
  scene.countdowns[1] = {0, 2};
  LevelManagers& lm = play(2);
  frames(1);
  lm.onObjOK();
  // Added before time passes, so that it has started and subscribed by the time the reward is
  // raised.
  engine.createObject("AdsSetting").addComponent<S_AdsSetting>();
  S_Rewardedvideo& button = engine.createObject("ReviveButton").addComponent<S_Rewardedvideo>();
  seconds(3);
  ASSERT_EQ(engine.timeScale(), 0) << "time ran out";
  sdk->setReady(MediationAdType::Rewarded, true);
  button.ShowRewardedVideo("revivTimer");
  sdk->rewardValidated.raise(MediationReward{true});
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_FLOAT_EQ(countdown().Minutes, row(2).revive.minutes);
  EXPECT_FLOAT_EQ(countdown().Seconds, row(2).revive.seconds);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
