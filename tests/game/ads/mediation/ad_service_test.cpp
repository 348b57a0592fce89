/*
 * Runs the ad service, its settings component and its panel triggers against a scripted SDK that
 * records each call by name. Most tests open a scene, set which ads are ready or the stored
 * ad-free flag, perform one action inside callsDuring and compare the recorded names with an
 * expected list. S_Ads::_instance and S_AdsSetting::Ban_Pos are static and so shared between
 * scenes; opening AdsTop or AdsBottom sets the position again. Tests that count calls over the
 * whole run must do so before callsDuring, which empties the record.
 */
#include "mediation_fixture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ops = std::vector<std::string>;

// First use from a panel that is active when its scene loads: the service is made mid-load.
TEST_F(MediationRun, ServiceIsCreatedOnFirstUseAndOutlivesLoads) {
  engine.registerScene("PanelFirst", [](Engine& e) {
    // The scene holds neither a service nor a settings component, so the service can only come
    // from this trigger's own request.
    e.createObject("Panel").addComponent<S_AdsOnEnable>().Select_Banner = S_AdsOnEnable::Banner_Ad::Hide;
  });
  open("PanelFirst");
  EXPECT_EQ(sdk->count("hide-banner"), 1);
  ASSERT_TRUE(S_Ads::_instance);
  S_Ads* first = &service();
  EXPECT_EQ(first->gameObject().name(), "S_Ads");
  EXPECT_TRUE(first->isActiveAndEnabled());
  open("LevelSelections");
  ASSERT_TRUE(S_Ads::_instance);
  EXPECT_EQ(&service(), first);
  EXPECT_EQ(engine.findObjectsOfType<S_Ads>().size(), 1u);
}

TEST_F(MediationRun, AServicePlacedInASceneIsFoundAndLaterCopiesRemoveThemselves) {
  engine.registerScene("WithService", [](Engine& e) { e.createObject("PlacedAds").addComponent<S_Ads>(); });
  open("WithService");
  S_Ads* placed = &service();
  EXPECT_EQ(placed->gameObject().name(), "PlacedAds");
  // The service kept from the first load meets a second "PlacedAds" here. The older one must win,
  // because other code may already hold a reference to it.
  open("WithService");
  frames(1);
  EXPECT_EQ(&service(), placed);
  EXPECT_EQ(engine.findObjectsOfType<S_Ads>().size(), 1u) << "the second scene's copy is destroyed";
}

// Every request with the ad-free flag off (absent, 0 or any other value) and on (1).
TEST_F(MediationRun, AdFreeFlagSuppressesAllButRewardedVideosAndHidingTheBanner) {
  // `ready` replaces the SDK's whole readiness array, so empty braces mean that no ad is ready. An
  // empty Ops list means that the SDK must not be called.
  struct Request {
    const char* what;
    std::array<bool, 3> ready;  // interstitial, video, rewarded
    std::function<void(MediationRun&)> make;
    Ops withAds;
    Ops adFree;
  };
  // The panel rows differ from the direct "hide banner" row: with the flag at 1 a direct
  // HideBannerAd still reaches the SDK, while a panel's hide request does not. The configuration
  // row expects its load calls although nothing is ready.
  const Request requests[] = {
      {"banner", {}, [](MediationRun& r) { r.service().ShowBannerAd(); }, {"show-banner-top"}, {}},
      {"hide banner",
       {},
       [](MediationRun& r) { r.service().HideBannerAd(); },
       {"hide-banner"},
       {"hide-banner"}},
      {"interstitial",
       {true, true, false},
       [](MediationRun& r) { r.service().Showinterstitial(); },
       {"show-interstitial"},
       {}},
      {"video in its place",
       {false, true, false},
       [](MediationRun& r) { r.service().Showinterstitial(); },
       {"show-video"},
       {}},
      {"nothing ready",
       {false, false, true},
       [](MediationRun& r) { r.service().Showinterstitial(); },
       {},
       {}},
      {"rewarded",
       {false, false, true},
       [](MediationRun& r) { EXPECT_TRUE(r.service().ShowRewardedVideo()); },
       {"show-rewarded"},
       {"show-rewarded"}},
      {"configuration",
       {},
       [](MediationRun& r) { r.sdk->configurationLoaded.raise(); },
       {"load-interstitial", "load-video", "request-banner", "load-rewarded"},
       {"load-rewarded"}},
      {"panel opened",
       {true, false, false},
       [](MediationRun& r) { r.named("OpenPanel")->setActive(true); },
       {"show-interstitial", "hide-banner"},
       {}},
      {"panel closed",
       {true, false, false},
       [](MediationRun& r) { r.named("ClosePanel")->setActive(false); },
       {"show-interstitial", "hide-banner"},
       {}},
  };
  // Four flag states times nine requests give 36 runs. The value 2 shows that the flag is compared
  // with exactly 1 and not merely with non-zero.
  for (std::optional<int> flag :
       {std::optional<int>(), std::optional<int>(0), std::optional<int>(2), std::optional<int>(1)}) {
    for (const Request& r : requests) {
      SCOPED_TRACE(std::string(r.what) + " with removead " + (flag ? std::to_string(*flag) : "absent"));
      // Reopening the scene for each row puts the panels back to their starting states, OpenPanel
      // inactive and ClosePanel active. Without that a later setActive would change nothing and
      // fire no trigger.
      open("AdsTop");
      sdk->ready = r.ready;
      // Set after the load, so a request has to read the flag when it is made. The first row under
      // flag 1 loads its scene while 2 is still stored, yet must show no banner.
      adFree(flag);
      EXPECT_EQ(callsDuring([&] { r.make(*this); }), flag == 1 ? r.adFree : r.withAds);
    }
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(MediationRun, SettingsStartTheSdkOncePerRunAndTheLastToStartPlacesTheBanner) {
  open("AdsTop");
  EXPECT_EQ(S_AdsSetting::Ban_Pos, Banner_Pos::Top);
  // Held as an ObjRef and not a plain reference, so that its survival can be tested after further
  // loads.
  ObjRef first = setting().object();
  open("AdsBottom");
  EXPECT_EQ(S_AdsSetting::Ban_Pos, Banner_Pos::Bottom);
  // Two settings components have started by now, and nothing has cleared the record since the run
  // began, so a count of 1 proves that the second did not start the SDK again.
  EXPECT_EQ(sdk->count("set-credentials"), 1);
  EXPECT_EQ(sdk->count("initialise"), 1);
  EXPECT_EQ(engine.transcript().count("log", "ads init"), 1);
  EXPECT_EQ(sdk->configurationLoaded.subscribers(), 1u);
  EXPECT_EQ(sdk->configurationFailed.subscribers(), 1u);
  EXPECT_EQ(sdk->adAvailable.subscribers(), 1u);
  EXPECT_EQ(sdk->rewardValidated.subscribers(), 1u);
  ASSERT_EQ(sdk->settings.size(), 1u);
  EXPECT_EQ(sdk->settings[0].androidAppId, MediationConfig::kDefaultAppId);
  EXPECT_EQ(sdk->settings[0].androidClientKey, MediationConfig::kDefaultClientKey);
  EXPECT_TRUE(sdk->settings[0].autoReload);

  // Both settings objects are alive now; the SDK hears of a pause once.
  EXPECT_EQ(engine.findObjectsOfType<S_AdsSetting>().size(), 2u);
  EXPECT_EQ(callsDuring([&] { engine.deliverAppPause(true); }), Ops{"app-paused"});
  EXPECT_EQ(sdk->calls.back().arg, "true");
  engine.deliverAppPause(false);
  EXPECT_EQ(sdk->calls.back().arg, "false");

  // AdsBottom started last, so its position applies although the SDK was started by the settings
  // object of AdsTop.
  EXPECT_EQ(callsDuring([&] { service().ShowBannerAd(); }), Ops{"show-banner-bottom"});
  EXPECT_TRUE(engine.log().contains("===bottom"));
  open("GamePlay");
  EXPECT_TRUE(first) << "the first settings object survives every load";
  EXPECT_EQ(engine.findObjectsOfType<S_AdsSetting>().size(), 1u) << "later ones stay with their scene";
  // Four calls are one full set: load-interstitial, load-video, request-banner and load-rewarded.
  // Eight would mean two subscribers.
  EXPECT_EQ(callsDuring([&] { sdk->configurationLoaded.raise(); }).size(), 4u)
      << "the first one's subscription";
}

TEST_F(MediationRun, CredentialsComeFromTheGamesConfiguration) {
  // Must come before the scene opens, because the settings component hands the credentials to the
  // SDK when it starts, and that happens once per run.
  configureMediation(engine, "0123456789abcdef01234567", "");
  open("AdsTop");
  ASSERT_EQ(sdk->settings.size(), 1u);
  EXPECT_EQ(sdk->settings[0].androidAppId, "0123456789abcdef01234567");
  EXPECT_EQ(sdk->settings[0].androidClientKey, MediationConfig::kDefaultClientKey)
      << "an empty value keeps the default";
  EXPECT_EQ(setting().App_ID, "0123456789abcdef01234567");
}

TEST_F(MediationRun, BannerPositionText) {
  // The value 7 lies outside the enumeration: the text is empty, the log shows the number, and no
  // banner call is made. A null showLine skips the check of the log after the request.
  struct Case {
    Banner_Pos pos;
    const char* text;
    const char* line;
    Ops shown;
    const char* showLine;
  };
  for (const Case& c :
       {Case{Banner_Pos::Top, "Top", "Top.....", {"show-banner-top"}, "===topTop"},
        Case{Banner_Pos::Bottom, "Bottom", "Bottom.....", {"show-banner-bottom"}, "===bottom"},
        Case{static_cast<Banner_Pos>(7), "", "7.....", {}, nullptr}}) {
    SCOPED_TRACE(c.line);
    open("AdsTop");
    // Assigned after open, since the settings component of AdsTop sets the position to Top when it
    // starts.
    S_AdsSetting::Ban_Pos = c.pos;
    EXPECT_EQ(S_AdsSetting::GetBannerPosition(engine), c.text);
    EXPECT_EQ(engine.log().lines().back(), c.line);
    EXPECT_EQ(callsDuring([&] { service().ShowBannerAd(); }), c.shown);
    if (c.showLine) {
      EXPECT_EQ(engine.log().lines().back(), c.showLine);
    }
  }
}

TEST_F(MediationRun, FailedConfigurationOnlyLogsAndAvailabilityOnlyReports) {
  open("AdsTop");
  EXPECT_THAT(callsDuring([&] { sdk->configurationFailed.raise("no network"); }), IsEmpty());
  // The SDK's message is appended to the fixed text with no space between them.
  EXPECT_EQ(engine.log().lines().back(), "failed to initno network");
  const size_t lines = engine.log().lines().size();
  EXPECT_THAT(callsDuring([&] {
                sdk->adAvailable.raise({MediationAdType::Rewarded, "default"});
              }),
              IsEmpty());
  EXPECT_EQ(engine.log().lines().size(), lines + 1);
}

TEST_F(MediationRun, EventsAfterTheSubscriberIsGoneAreDropped) {
  open("AdsTop");
  // This object holds the run's subscription to the SDK events, so once it is gone a raised event
  // must reach nobody and cause no scene error.
  engine.destroy(setting().object());
  frames(1);
  EXPECT_THAT(callsDuring([&] { sdk->configurationLoaded.raise(); }), IsEmpty());
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
