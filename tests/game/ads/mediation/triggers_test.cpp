/*
 * Tests the panel triggers and the click component on objects built by hand in MainMenu. Panels
 * are switched on and off repeatedly and the SDK's recorded calls compared in order, for both
 * trigger classes from one table. The click tests cover erasing the store, loading a scene by
 * number, which waits for the end of the frame, and opening links, where refused ones are logged
 * instead.
 */
#include "mediation_fixture.h"

namespace pm::test {
namespace {

using Ops = std::vector<std::string>;

// Each trigger, opened or closed three times, for each setting of its two fields.
TEST_F(MediationRun, TriggersActOnEveryActivationOrDeactivation) {
  struct Case {
    // Plain integers let one table serve both trigger classes, whose enumerations are separate
    // types. Ad 1 shows an interstitial and banner 2 hides the banner; banner 0 and 1 both make no
    // call.
    int ad, banner;  // the enumerations' values
    Ops each;
  };
  const Case cases[] = {{1, 2, {"show-interstitial", "hide-banner"}},
                        {1, 0, {"show-interstitial"}},
                        {0, 2, {"hide-banner"}},
                        {0, 1, {}},
                        {1, 1, {"show-interstitial"}},
                        {0, 0, {}}};
  open("MainMenu");
  sdk->ready = {true, false, false};
  // A shown ad stays ready, so the second and third activation can show one too.
  sdk->showConsumes = false;
  for (bool onEnable : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(onEnable ? "OnEnable " : "OnDisable ") + std::to_string(c.ad) + "/" +
                   std::to_string(c.banner));
      // Created in the state opposite to the one under test, so the first setActive below is a
      // real change.
      GameObject& panel = engine.createObject("Panel", {}, !onEnable);
      if (onEnable) {
        auto& t = panel.addComponent<S_AdsOnEnable>();
        t.Select_Ad = static_cast<S_AdsOnEnable::Interstitial_Ads>(c.ad);
        t.Select_Banner = static_cast<S_AdsOnEnable::Banner_Ad>(c.banner);
      } else {
        auto& t = panel.addComponent<S_AdsOnDisable>();
        t.Select_Ad = static_cast<S_AdsOnDisable::Interstitial_Ads>(c.ad);
        t.Select_Banner = static_cast<S_AdsOnDisable::Banner_Ad>(c.banner);
      }
      sdk->calls.clear();
      Ops expected;
      for (int i = 0; i < 3; ++i) {
        // Each pass makes one activation and one deactivation, and only one of them may act. For
        // {1, 2} three passes give six calls, show and hide in turn.
        panel.setActive(onEnable);
        panel.setActive(!onEnable);
        expected.insert(expected.end(), c.each.begin(), c.each.end());
      }
      EXPECT_EQ(sdk->ops(), expected);
      // Removed after the check; calls that the removal itself might cause are cleared before the
      // next case is measured.
      engine.destroy(panel.ref());
      frames(1);
    }
  }
}

TEST_F(MediationRun, ClickOperationsLoadByNumberAndEraseTheStore) {
  open("MainMenu");
  S_AdsOnClick& click = engine.createObject("Buttons").addComponent<S_AdsOnClick>();
  engine.settings().setInt("UnlockLevels", 5);
  engine.settings().setInt("removead", 1);
  engine.settings().setInt("VehiclePackageKey", 3);
  // Erases the whole store, so level progress and the ad-free flag go together.
  click.ClearPlayPref();
  EXPECT_TRUE(engine.settings().all().empty());

  // The guard turns the failed load into a counted scene error, so it does not escape into the
  // test.
  engine.guarded(click, "loadScene",
                 [&] { engine.call(click, "loadScene", std::vector<Value>{int64_t{99}}); });
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1) << "no scene 99 in the build";
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  click.loadScene(3);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu") << "the load takes effect at the end of the frame";
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), engine.sceneName(3));
}

TEST_F(MediationRun, OnlyWebLinksAreOpened) {
  open("MainMenu");
  S_AdsOnClick& click = engine.createObject("Buttons").addComponent<S_AdsOnClick>();
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme is matched without regard to case. A web scheme alone is not enough: the address
  // with a line break and spaces is refused, as is an empty one.
  for (Case c :
       {Case{"https://example.com/game?id=7", true}, Case{"HTTP://example.com", true},
        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
        Case{"market://details?id=x", false}, Case{"https://x.test/\n; rm -rf ~", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    // Both lists grow over the cases, so each case compares sizes before and after its own click.
    const size_t opened = engine.app().openedUrls().size();
    const size_t logged = engine.log().lines().size();
    click.OpenURL(c.url);
    EXPECT_EQ(engine.app().openedUrls().size() - opened, c.opened ? 1u : 0u);
    EXPECT_EQ(engine.log().lines().size() - logged, c.opened ? 0u : 1u) << "a refusal is logged";
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
