/*
 * Runs short scripts of host commands against a desktop host and checks what reaches the game, the
 * transcript and the advertisement overlay. In the fixture's tests one runner stays bound to one
 * engine, so settings, the started scene and the transcript carry over from one run to the next
 * within a test. A run returns 0 when its script passes and 2 when the script is malformed.
 */
#include "platform/scenario/host_scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/ads/channel/ad_empty.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host_link.h"
#include "platform/ui/ad_overlay.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

class HostScenario : public ::testing::Test {
 protected:
  HostScenario() {
    resetGameClassState();
    engine.extension<HostLink>().install(std::make_unique<DesktopHost>(engine, DesktopHost::Options{}));
    registerGameContent(engine);
    engine.registerScene("Menu", [](Engine& e) { buildAdFacade(e); });
    registerHostScenarioCommands(runner);
  }
  // This body runs before the members are destroyed, so the class state is reset while the engine
  // still exists.
  ~HostScenario() override { resetGameClassState(); }
  int run(const std::string& text) { return runner.runText(text, "host.scn"); }

  // Must stay above the runner, which is built from references to the engine and both streams.
  Engine engine;
  std::ostringstream out, err;
  ScenarioRunner runner{engine, out, err};
};

TEST_F(HostScenario, SettingsReachTheDesktopHost) {
  ASSERT_EQ(run("host channel OPPO\n"
                "host delay 0.5\n"
                "host answer \"Reward\"\n"
                "start\n"
                "call AdEmpty ADShowReward Reward\n"
                "expect count host ADShowReward 1\n"),
            0)
      << err.str();
  EXPECT_EQ(AdEmpty::Instance->CurrentPlatform(), platformName::OPPO);
  auto* host = engine.extension<HostLink>().as<DesktopHost>();
  EXPECT_DOUBLE_EQ(host->options().answerDelay, 0.5);
  EXPECT_THAT(out.str(), ::testing::HasSubstr(R"("kind":"host","method":"ADShowReward")"));

  // There is no second start: the call lands on the AdEmpty that the first run left in the scene.
  ASSERT_EQ(run("host answer none\nhost missing ADShowBanner\ncall AdEmpty ADShowBanner\n"), 0) << err.str();
  EXPECT_FALSE(host->options().answer);
  EXPECT_EQ(engine.transcript().count("host", "ADShowBanner"), 0)
      << "a missing method never reaches the host";
}

// What the window draws for each kind of advertisement the desktop host is asked for.
TEST(DesktopHostOverlay, EachAdvertisementShowsAsItsKind) {
  Engine engine;
  DesktopHost host(engine, DesktopHost::Options{});
  AdOverlay& ads = engine.extension<AdOverlay>();
  host.call("ADShowNative", std::nullopt);
  EXPECT_TRUE(ads.cardShowing());
  EXPECT_FALSE(ads.showing()) << "a native card leaves the game playable";
  host.call("ADShowBanner", std::nullopt);
  EXPECT_EQ(ads.banner(), AdOverlay::BannerPlace::Bottom);
  host.call("ADShowChaPing", std::nullopt);
  EXPECT_TRUE(ads.showing());
  EXPECT_EQ(ads.title(), "插屏广告");
  // Nothing closed the interstitial first, so the title also shows that a later call takes over
  // the overlay.
  host.call("ADShowReward", "Reward");
  EXPECT_EQ(ads.title(), "激励视频广告");
  EXPECT_EQ(ads.secondsLeft(), 1) << "for as long as the answer takes";
}

TEST_F(HostScenario, ChannelNoneReportsNothing) {
  // Set after the constructor's reset and before start, so finding MI afterwards shows that
  // channel none wrote nothing over it.
  AdEmpty::platform = platformName::MI;  // what an earlier run left: the field keeps it
  ASSERT_EQ(run("host channel none\nstart\n"), 0) << err.str();
  EXPECT_EQ(AdEmpty::Instance->CurrentPlatform(), platformName::MI);
}

TEST_F(HostScenario, BadHostSettingsAreBadScenarios) {
  // In turn: an unknown setting, a delay that is not a number, and a channel with no value.
  EXPECT_EQ(run("host colour red\n"), 2);
  EXPECT_EQ(run("host delay soon\n"), 2);
  EXPECT_EQ(run("host channel\n"), 2);
}

}  // namespace
}  // namespace pm::test
