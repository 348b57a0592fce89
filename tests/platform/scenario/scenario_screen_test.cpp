// The scenario commands that tap and look as a player does: they reach only what the frame draws
// and the hit test lets through, and a failed tap names what covers the button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/scenario/scenario_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"

namespace pm::test {
namespace {

using ::testing::HasSubstr;

// Gives each tap test a fresh menu: Play, which a tap can reach while the dialog is inactive, two
// buttons that refuse taps for different reasons, and a dialog that starts inactive. Each listener
// appends its button's name to clicks, so a test can read which buttons fired and in what order.
class ScreenCommands : public ::testing::Test {
 protected:
  ScreenCommands() {
    GameObject& menu = engine.createObject("Menu");
    play = &button(menu, "Play", 0, 0);  // the top left corner, 200 x 60
    button(menu, "Locked", 1, 0).getComponent<Button>()->interactable = false;
    button(menu, "Gone", 0, 1).getComponent<UiPlacement>()->x = -500;  // laid out off the screen
    dialog = &engine.createObject("Dialog", menu.ref(), false);
    dialog->addComponent<Image>();
    dialog->addComponent<UiPlacement>().at(0.5f, 0.5f, 400, 300);
    // With the dialog active, this canvas is what a tap on Play reports as the covering shade,
    // although the 400 x 300 panel in the middle of the screen stays clear of Play's corner.
    dialog->addComponent<UiCanvas>().in(UiLayer::Panels, true);
    ok = &button(*dialog, "OK", 0.5f, 0.5f);
  }
  GameObject& button(GameObject& parent, const char* name, float ax, float ay) {
    GameObject& g = engine.createObject(name, parent.ref());
    g.addComponent<Image>();
    g.addComponent<UiPlacement>().at(ax, ay, 200, 60);
    // The lambda keeps the pointer, not a copy of the text, so name must outlive the button; the
    // callers pass string literals. The trailing space separates clicks: two taps on Play give
    // "Play Play ".
    g.addComponent<Button>().addListener([this, name] { clicks += std::string(name) + " "; });
    return g;
  }
  // Clears what the last run left in err and clicks, while the engine and its objects carry over
  // to the next run.
  int run(const std::string& text) {
    err.str("");
    clicks.clear();
    return runner.runText(text, "taps.scn");
  }

  // The runner is built from engine, out and err, so it has to be declared after them.
  Engine engine;
  GameObject *play = nullptr, *dialog = nullptr, *ok = nullptr;
  std::string clicks;
  std::ostringstream out, err;
  ScenarioRunner runner{engine, out, err};
};

TEST_F(ScreenCommands, TapsReachOnlyWhatIsDrawnAndUncovered) {
  struct Case {
    bool dialog;
    std::string script;
    int code;
    std::string clicked, error;
  };
  const Case cases[] = {
      {false, "tap Play\ntap Menu/Play\n", 0, "Play Play ", ""},
      {false,
       "expect tappable Play\nexpect untappable Locked\nexpect untappable Gone\nexpect drawn Play\n"
       "expect undrawn Gone\nexpect undrawn Dialog\n",
       0, "", ""},
      {false, "tap Locked\n", 1, "", "taps.scn:1: button \"Locked\" is not interactable"},
      {false, "tap Gone\n", 1, "", "taps.scn:1: \"Gone\" is not drawn"},
      {false, "tap OK\n", 1, "", "\"OK\" is not drawn"},
      {false, "tap Menu\n", 1, "", "\"Menu\" has no button"},
      {false, "tap Nowhere\n", 2, "", "no object for path \"Nowhere\""},
      {true, "expect drawn Dialog\nexpect untappable Play\ntap OK\n", 0, "OK ", ""},
      {true, "tap Play\n", 1, "", "taps.scn:1: button \"Play\" is covered by shade \"Menu/Dialog\""},
      {true, "press Play\n", 0, "Play ", ""},  // the logic-level click ignores what covers the button
      {false, "expect tappable Locked\n", 1, "",
       "expected tappable Locked, saw button \"Locked\" is not interactable"},
  };
  // All cases share one engine, so the dialog's state is set anew for each one.
  for (const Case& c : cases) {
    dialog->setActive(c.dialog);
    EXPECT_EQ(run(c.script), c.code) << c.script << err.str();
    EXPECT_EQ(clicks, c.clicked) << c.script;
    if (!c.error.empty()) {
      EXPECT_THAT(err.str(), HasSubstr(c.error)) << c.script;
    }
  }
}

TEST_F(ScreenCommands, ClicksLandOnTheReferenceScreenScaledToTheWindow) {
  // A window of half the reference size: (100, 30) of 1280 x 720 is Play's middle at any size.
  runner.setView([] { return ScenarioRunner::View{640, 360, 1}; });
  // Scaled by half, (100, 30) becomes (50, 15) in the window.
  EXPECT_EQ(run("click 100 30\nclick 640 360\nclick 1270 700\n"), 0) << err.str();
  EXPECT_EQ(clicks, "Play ") << "the middle and the far corner hold no button";
  dialog->setActive(true);
  EXPECT_EQ(run("click 100 30\nclick 640 360\n"), 0) << err.str();
  EXPECT_EQ(clicks, "OK ") << "the dialog took the click beside it";
  // One past the width of 1280 exits with 2, as a bad command does, not with 1 as a refused tap
  // does.
  EXPECT_EQ(run("click 1281 0\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("taps.scn:1: the point is off the 1280 x 720 screen"));
}

}  // namespace
}  // namespace pm::test
