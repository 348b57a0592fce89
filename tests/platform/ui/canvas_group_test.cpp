// A canvas group fading a part of the screen out and in over game time: what it takes and when it
// is off, and that it leaves the part whole for whoever shows it next.
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

class CanvasGroupTest : public ::testing::Test {
 protected:
  CanvasGroupTest() : hud(engine.createObject("Hud")), group(hud.addComponent<CanvasGroup>()) { frames(1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  Engine engine;
  GameObject& hud;
  CanvasGroup& group;
};

TEST_F(CanvasGroupTest, AFadeOutTakesNoTapsAtOnceThenSwitchesThePartOffWhole) {
  group.fadeOut(0.25f);
  EXPECT_FALSE(group.interactable) << "from the first frame";
  EXPECT_FALSE(groupInteractable(hud));
  seconds(0.1);
  EXPECT_NEAR(group.alpha, 0.6f, 0.05f);
  EXPECT_TRUE(hud.activeSelf());
  seconds(0.1);
  EXPECT_NEAR(group.alpha, 0.2f, 0.05f);
  seconds(0.1);
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha, 1) << "whole for the next time it is shown";
  EXPECT_TRUE(group.interactable);
  hud.setActive(true);  // shown plainly by someone else
  EXPECT_FLOAT_EQ(groupAlpha(hud), 1);
}

TEST_F(CanvasGroupTest, AFadeInShowsThePartTakingTapsAndRisesFromWhereItStands) {
  hud.setActive(false);
  group.fadeIn(0.3f);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_TRUE(group.interactable) << "what is seen coming is the player's";
  seconds(0.15);
  EXPECT_NEAR(group.alpha, 0.5f, 0.06f);
  seconds(0.2);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  EXPECT_FALSE(group.fading());

  // Turned round halfway out: it comes back from there, not from nothing.
  group.fadeOut(0.25f);
  seconds(0.1);
  const float halfway = group.alpha;
  ASSERT_GT(halfway, 0.3f);
  group.fadeIn(0.3f);
  EXPECT_FLOAT_EQ(group.alpha, halfway);
  EXPECT_TRUE(group.interactable);
  seconds(0.5);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(CanvasGroupTest, SwitchedOffMidFadeOrFadedWhileHiddenItIsWholeWhenShownAgain) {
  struct Case {
    const char* what;
    void (*fade)(CanvasGroup&);
  };
  const Case cases[] = {{"fading out", [](CanvasGroup& g) { g.fadeOut(0.25f); }},
                        {"fading in", [](CanvasGroup& g) {
                           g.gameObject().setActive(false);
                           g.fadeIn(0.3f);
                         }}};
  GameObject& screen = engine.createObject("Screen");
  hud.setParent(screen.ref());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fade(group);
    seconds(0.1);
    ASSERT_TRUE(group.fading());
    hud.setActive(false);  // the mission ends mid-fade
    hud.setActive(true);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_TRUE(group.interactable);
    EXPECT_FALSE(group.fading());
  }
  // Its screen is off: there is nothing to see fade, so it is off at once.
  screen.setActive(false);
  group.fadeOut(0.25f);
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_TRUE(group.interactable);
  // A broken length is a cut, not a fade that never ends.
  screen.setActive(true);
  hud.setActive(true);
  group.fadeOut(-1);
  frames(1);
  EXPECT_FALSE(hud.activeSelf());
}

}  // namespace
}  // namespace pm::test
