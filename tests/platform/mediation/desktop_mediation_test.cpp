/*
 * Drives a desktop mediation SDK frame by frame and checks what it announces, when it does so, and
 * what reaches the engine's transcript. The fixture installs the SDK into the engine's
 * MediationLink and subscribes to its signals, so announcements land in heard tagged with their
 * frame number while transcript events collect in events. Tests count frames instead of waiting:
 * 30 for the configuration, 60 for a load, 120 for a rewarded video. The last test leaves the link
 * as it comes and expects silence.
 */
#include "platform/mediation/desktop_mediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/mediation/mediation_link.h"
#include "platform/ui/ad_overlay.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

class DesktopSdk : public ::testing::Test {
 protected:
  // The body runs after all members are built, so sdk already refers to the installed object and
  // both lists exist before a callback can use them.
  DesktopSdk() {
    engine.transcript().addSink([this](const nlohmann::json& e) { events.push_back(e); });
    sdk.configurationLoaded.subscribe([this] { heard.push_back("loaded@" + frame()); });
    sdk.configurationFailed.subscribe(
        [this](const std::string& m) { heard.push_back("failed:" + m + "@" + frame()); });
    sdk.adAvailable.subscribe([this](const MediationAdEvent& e) {
      heard.push_back(std::string(adTypeName(e.adType)) + ":" + e.placementTag + "@" + frame());
    });
    sdk.rewardValidated.subscribe([this](const MediationReward& r) {
      heard.push_back(std::string(r.valid ? "valid" : "invalid") + "@" + frame());
    });
  }
  std::string frame() const { return std::to_string(engine.frameCount()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      // Every event must carry a kind, because operator[] on a const JSON object cannot add a
      // missing key.
      if (e["kind"] == "mediation") out.push_back(e["operation"]);
    }
    return out;
  }

  // Must stay above sdk, whose initialiser uses the engine to find the link. The unique_ptr goes
  // to the link, so the fixture keeps only a reference.
  Engine engine;
  DesktopMediation& sdk =
      engine.extension<MediationLink>().install(std::make_unique<DesktopMediation>(engine));
  std::vector<nlohmann::json> events;
  std::vector<std::string> heard;
};

TEST_F(DesktopSdk, ConfigurationArrivesHalfARealSecondAfterInitialiseEvenWhileFrozen) {
  engine.setTimeScale(0);
  sdk.initialise();
  // With the time scale at zero, 29 frames pass in silence and the 30th brings the signal. The
  // second initialise starts from frame 30, so its answer is due at 30 + 30 = 60.
  frames(29);
  EXPECT_TRUE(heard.empty());
  frames(1);
  EXPECT_THAT(heard, ElementsAre("loaded@30"));
  sdk.options().configurationFailure = "offline";
  sdk.initialise();
  frames(30);
  EXPECT_THAT(heard, ElementsAre("loaded@30", "failed:offline@60"));
}

TEST_F(DesktopSdk, LoadsAreReadyASecondLaterAndAgainAfterAShowOnlyWithAutoReload) {
  for (bool autoReload : {true, false}) {
    SCOPED_TRACE(autoReload);
    sdk.applySettings({"app", "key", autoReload});
    // A tag of its own for each pass keeps the ad reloaded in the first pass from counting as
    // ready in the second.
    const std::string tag = autoReload ? "auto" : "manual";
    sdk.load(MediationAdType::Interstitial, tag);
    frames(59);
    EXPECT_FALSE(sdk.isReady(MediationAdType::Interstitial, tag));
    EXPECT_FALSE(sdk.isReady(MediationAdType::Video, tag)) << "kinds are separate";
    frames(1);
    EXPECT_TRUE(sdk.isReady(MediationAdType::Interstitial, tag));
    EXPECT_FALSE(sdk.isReady(MediationAdType::Interstitial, "other")) << "so are placement tags";
    EXPECT_EQ(heard.back(), "interstitial:" + tag + "@" + frame());
    sdk.show(MediationAdType::Interstitial, tag);
    EXPECT_FALSE(sdk.isReady(MediationAdType::Interstitial, tag));
    frames(60);
    // Counted from the show, a reload needs the same 60 frames as a load.
    EXPECT_EQ(sdk.isReady(MediationAdType::Interstitial, tag), autoReload);
    frames(120);
  }
}

TEST_F(DesktopSdk, RewardedVideoReportsItsRewardWhenItEnds) {
  struct Case {
    std::optional<bool> reward;
    std::vector<std::string> heard;
  };
  for (const Case& c : {Case{true, {"valid"}}, Case{false, {"invalid"}}, Case{std::nullopt, {}}}) {
    heard.clear();
    sdk.options().reward = c.reward;
    sdk.load(MediationAdType::Rewarded, "default");
    frames(60);
    // Drops the announcement of the load, so only what follows the show is compared.
    heard.clear();
    sdk.show(MediationAdType::Rewarded, "default");
    frames(119);
    EXPECT_TRUE(heard.empty());
    frames(1);
    std::vector<std::string> got;
    // Cuts off the frame number, which differs between the cases: the first hears "valid@180" (60
    // frames to load, 120 to play) and compares "valid".
    for (const std::string& h : heard) got.push_back(h.substr(0, h.find('@')));
    EXPECT_EQ(got, c.heard);
  }
  heard.clear();
  sdk.show(MediationAdType::Rewarded, "default");  // nothing ready: no video, no reward
  frames(180);
  EXPECT_TRUE(heard.empty());
}

TEST_F(DesktopSdk, FillSettingWithdrawsAnAdAndAutoReloadFetchesOneWhenItReturns) {
  sdk.applySettings({"app", "key", true});
  sdk.load(MediationAdType::Video, "default");
  frames(60);
  sdk.setFill(MediationAdType::Video, false);
  EXPECT_FALSE(sdk.isReady(MediationAdType::Video, "default"));
  // This load brings no ad even in twice the usual 60 frames. The one that is ready after the fill
  // returns needed no further load call.
  sdk.load(MediationAdType::Video, "default");
  frames(120);
  EXPECT_FALSE(sdk.isReady(MediationAdType::Video, "default"));
  sdk.setFill(MediationAdType::Video, true);
  frames(60);
  EXPECT_TRUE(sdk.isReady(MediationAdType::Video, "default"));
}

TEST_F(DesktopSdk, EveryCallIsATranscriptEventAndTheCredentialsAreNeverWritten) {
  const std::string appId = "9c04d7e1b3a6f28d50e4c7a2", key = "3e1f0ac-62d9-4b7a-8c15-0f6e2a9d7c41";
  sdk.applySettings({appId, key, true});
  sdk.initialise();
  for (MediationAdType t :
       {MediationAdType::Interstitial, MediationAdType::Video, MediationAdType::Rewarded}) {
    sdk.load(t, "default");
    // The query has no entry in the list expected below. The show comes in the same frame as the
    // load, so no ad is ready yet, but the call is recorded all the same.
    sdk.isReady(t, "default");
    sdk.show(t, "default");
  }
  sdk.requestBanner(BannerSize::Standard);
  sdk.showBannerTop();
  sdk.showBannerBottom();
  sdk.hideBanner();
  sdk.setAppPaused(true);
  // Gives delayed answers time to happen, so that whatever they write is searched too.
  frames(200);
  EXPECT_THAT(calls(),
              ElementsAre("set-credentials", "initialise", "load-interstitial", "show-interstitial",
                          "load-video", "show-video", "load-rewarded", "show-rewarded", "request-banner",
                          "show-banner-top", "show-banner-bottom", "hide-banner", "app-paused"));
  EXPECT_EQ(engine.transcript().count("mediation", "set-credentials"), 1);
  for (const auto& e : events) {
    const std::string text = e.dump();
    EXPECT_EQ(text.find(appId), std::string::npos) << text;
    EXPECT_EQ(text.find(key), std::string::npos) << text;
  }
  EXPECT_EQ(sdk.settings().androidAppId, appId);
}

TEST_F(DesktopSdk, TheBannerShowsWhereItIsAskedForUntilHidden) {
  AdOverlay& ads = engine.extension<AdOverlay>();
  EXPECT_EQ(ads.banner(), AdOverlay::BannerPlace::None);
  sdk.showBannerTop();
  EXPECT_EQ(ads.banner(), AdOverlay::BannerPlace::Top);
  sdk.showBannerBottom();
  EXPECT_EQ(ads.banner(), AdOverlay::BannerPlace::Bottom);
  sdk.hideBanner();
  EXPECT_EQ(ads.banner(), AdOverlay::BannerPlace::None);
}

// Does without the fixture, which would install the desktop SDK. The 180 frames are well past the
// 30 and 60 in which that one answers.
TEST(MediationLinkDefault, IsSilent) {
  Engine engine;
  MediationSdk& sdk = engine.extension<MediationLink>().sdk();
  int raised = 0;
  sdk.configurationLoaded.subscribe([&] { ++raised; });
  sdk.initialise();
  sdk.load(MediationAdType::Rewarded, "default");
  for (int i = 0; i < 180; ++i) engine.runFrame();
  EXPECT_FALSE(sdk.isReady(MediationAdType::Rewarded, "default"));
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(engine.transcript().count("mediation"), 0);
}

}  // namespace
}  // namespace pm::test
