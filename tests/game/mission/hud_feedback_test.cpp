/*
 * Tests two small scene components on the full mission scene: the one that watches the revive bar,
 * and the one that asks for an ad when the failed panel appears. Both are attached by the test,
 * since the fixture does not add them. They are driven by changing the fill amount and by
 * switching the panel on and off.
 */
#include "game/mission/anim_func.h"
#include "game/mission/game_over.h"
#include "mission_fixture.h"
#include "platform/anim/animator.h"

namespace pm::test {
namespace {

TEST_F(MissionRun, EmptyReviveBarFailsTheMissionOnce) {
  LevelManagers& lm = play(2);
  frames(1);
  lm.onObjOK();
  // The bar is a child of this dialogue, so its components can only run while the dialogue is
  // shown.
  lm.RewardedTimerVideoDialogue->setActive(true);
  lm.NoVideoAvailableDialogue->setActive(true);
  GameObject& bar = lm.reviveTimeBar->gameObject();
  Animator& drain = bar.addComponent<Animator>();
  AnimFunc& watch = bar.addComponent<AnimFunc>();
  watch.NoVideoAvailableDialogue = lm.NoVideoAvailableDialogue;
  watch.RewardedVideoDialogue = lm.RewardedTimerVideoDialogue;
  lm.reviveTimeBar->setFillAmount(0.001f);
  seconds(1);
  EXPECT_FALSE(active("Levelfield")) << "only exactly 0 counts";

  lm.reviveTimeBar->setFillAmount(0);
  frames(1);
  EXPECT_FALSE(active("RewardedTimerVideoDialogue"));
  EXPECT_FALSE(active("NoVideoAvailableDialogue"));
  EXPECT_TRUE(active("Levelfield"));
  EXPECT_EQ(engine.timeScale(), 1) << "time runs until the failure's freeze";
  EXPECT_FALSE(drain.enabled());
  EXPECT_FALSE(watch.enabled());
  seconds(1.6);
  EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(MissionRun, GameOverPanelAsksForAnInterstitialEachTimeItIsShown) {
  LevelManagers& lm = play(3);
  frames(1);
  lm.Levelfield->addComponent<GameOver>();
  // Drops the calls made while the scene loaded, so the counts below come from the panel.
  host->calls.clear();
  lm.Levelfield->setActive(true);
  lm.Levelfield->setActive(false);
  lm.Levelfield->setActive(true);
  EXPECT_EQ(host->count("ADShowChaPing"), 2);
  AdEmpty::platform = platformName::OPPO;
  lm.Levelfield->setActive(false);
  lm.Levelfield->setActive(true);
  EXPECT_EQ(host->count("ADShowNative"), 1) << "OPPO shows a native ad instead";
}

}  // namespace
}  // namespace pm::test
