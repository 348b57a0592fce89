/*
 * Drives the game's advertisement components from scripts, against a desktop SDK whose
 * configuration, readiness and reward outcome the scripts choose. Settings made before start shape
 * what the scene's components meet, and later ones change the outcome of the next call. The checks
 * count transcript entries, which add up over a script, so each expected number builds on the
 * steps before it.
 */
#include "platform/scenario/mediation_scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/ads/mediation/mediation_config.h"
#include "game/ads/mediation/s_ads.h"
#include "game/ads/mediation/s_ads_setting.h"
#include "game/ads/mediation/s_ads_triggers.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "platform/mediation/desktop_mediation.h"
#include "platform/mediation/mediation_link.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

// A run of the program's kind: the desktop SDK and one scene with a settings component, a panel
// that shows an interstitial when opened, and a rewarded-video button with its no-video dialog.
class MediationScenario : public ::testing::Test {
 protected:
  MediationScenario() {
    reset();
    registerGameContent(engine);  // the rewards the button pays
    engine.extension<MediationLink>().install(std::make_unique<DesktopMediation>(engine));
    engine.registerScene("Ads", [](Engine& e) {
      e.createObject("AdsSetting").addComponent<S_AdsSetting>();
      // Created inactive, so the interstitial is asked for only when a script sets the panel
      // active.
      e.createObject("Panel", {}, false).addComponent<S_AdsOnEnable>().Select_Ad =
          S_AdsOnEnable::Interstitial_Ads::Show;
      GameObject& button = e.createObject("VideoButton");
      button.addComponent<S_Rewardedvideo>().NovideoAvlaible_Dialog =
          e.createObject("NoVideo", {}, false).ref();
    });
    registerMediationScenarioCommands(runner);
  }
  ~MediationScenario() override { reset(); }
  static void reset() { resetGameClassState(); }
  int run(const std::string& text) { return runner.runText(text, "mediation.scn"); }

  // Members are built in this order and destroyed in reverse, so the runner never outlives the
  // engine and streams it refers to.
  Engine engine;
  std::ostringstream out, err;
  ScenarioRunner runner{engine, out, err};
};

TEST_F(MediationScenario, FailedConfigurationLoadsNothing) {
  // The failure has to be set before start to affect the set-up. Its reason is joined to the log
  // text without a space, hence "initno" in the expected line. The last command lifts the failure
  // again, which the check on the SDK's options confirms.
  ASSERT_EQ(run("mediation config fail \"no network\"\n"
                "start\n"
                "wait 0.5\n"
                "expect count log \"failed to initno network\" 1\n"
                "expect count mediation load-rewarded 0\n"
                "mediation config ok\n"),
            0)
      << err.str() << out.str();
  EXPECT_FALSE(engine.extension<MediationLink>().as<DesktopMediation>()->options().configurationFailure);
}

TEST_F(MediationScenario, ReadinessAndRewardsFollowTheSetUp) {
  // With interstitials not ready, opening the panel shows a video instead. The first rewarded
  // video ends in an invalid reward: one event, no coins. The second is valid, making two events
  // and one payment. The third ends without an event, so the count stays at 2. For the fourth call
  // rewarded videos are not ready, so the shows stay at 3 and the dialog opens.
  ASSERT_EQ(run("mediation ready interstitial no\n"
                "mediation reward invalid\n"
                "start\n"
                "wait 1.6\n"
                "expect count mediation load-interstitial 1\n"
                "set-active Panel true\n"
                "expect count mediation show-interstitial 0\n"
                "expect count mediation show-video 1\n"
                "call S_Rewardedvideo ShowRewardedVideo LevelUnlocks\n"
                "expect count mediation show-rewarded 1\n"
                "wait 2\n"
                "expect count mediation-event reward-validated 1\n"
                "expect count log earncoins: 0\n"
                "mediation reward valid\n"
                "call S_Rewardedvideo ShowRewardedVideo LevelUnlocks\n"
                "wait 2\n"
                "expect count log earncoins: 1\n"
                "mediation reward none\n"
                "call S_Rewardedvideo ShowRewardedVideo LevelUnlocks\n"
                "wait 2\n"
                "expect count mediation-event reward-validated 2\n"
                "mediation ready rewarded no\n"
                "call S_Rewardedvideo ShowRewardedVideo LevelUnlocks\n"
                "expect count mediation show-rewarded 3\n"
                "expect active NoVideo\n"
                "expect errors 0\n"),
            0)
      << err.str() << out.str();
  // Neither the default app id nor the client key may appear in anything the run prints.
  EXPECT_EQ(out.str().find(MediationConfig::kDefaultAppId), std::string::npos);
  EXPECT_EQ(out.str().find(MediationConfig::kDefaultClientKey), std::string::npos);
}

TEST_F(MediationScenario, BadSetUpsAreBadScenarios) {
  // These cover unknown words, missing values and a surplus word; a configuration failure, for
  // one, needs its reason.
  for (const char* line :
       {"mediation config maybe\n", "mediation config fail\n", "mediation config ok now\n",
        "mediation ready banner yes\n", "mediation ready video\n", "mediation ready video maybe\n",
        "mediation reward sure\n", "mediation colour red\n", "mediation\n"}) {
    EXPECT_EQ(run(line), 2) << line;
  }
  // Replaces the desktop SDK, so a command that is well formed and worked before is now refused.
  engine.extension<MediationLink>().install(std::make_unique<SilentMediation>());
  EXPECT_EQ(run("mediation reward valid\n"), 2) << "only the desktop SDK can be set up";
}

}  // namespace
}  // namespace pm::test
