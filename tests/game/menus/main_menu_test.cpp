#include "menu_fixture.h"

namespace pm::test {
namespace {

// Calls an operation by name on the first live component of a class, as a button binding would.
void callOp(Engine& engine, const std::string& cls, const std::string& op, std::vector<Value> args = {}) {
  for (Component* c : engine.allComponents()) {
    if (c->classInfo().isA(cls) && engine.componentAt(c->id())) {
      engine.guarded(*c, op, [&] { engine.call(*c, op, args); });
      return;
    }
  }
  FAIL() << "no " << cls;
}

TEST_F(MenuRun, OpeningTheMenuResumesTimeAndKeepsTheDisplayOn) {
  boot();
  engine.setTimeScale(0);  // as a paused mission leaves it
  open("MainMenu");
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(engine.app().sleepTimeout(), MainMenus::kNeverSleep);
}

TEST_F(MenuRun, ExitDialogIsAPlainShowAndHideAndOnlyYesQuits) {
  open("MainMenu");
  MainMenus& menu = *engine.findObjectOfType<MainMenus>();
  ObjRef dialog = menu.ExitDialouge;
  struct Step {
    const char* op;
    bool shownAfter;
    bool quitAfter;
  };
  for (Step s : {Step{"No", false, false}, Step{"onExit", true, false}, Step{"onExit", true, false},
                 Step{"onRateus", true, false}, Step{"onMoreApp", true, false}, Step{"No", false, false},
                 Step{"No", false, false}, Step{"Yes", false, true}}) {
    callOp(engine, "MainMenus", s.op);
    EXPECT_EQ(dialog->activeSelf(), s.shownAfter) << s.op;
    EXPECT_EQ(engine.app().quitRequested(), s.quitAfter) << s.op;
  }
  EXPECT_EQ(engine.settings().all().size(), 0u) << "quitting writes nothing";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

// Every menu move goes through the facade's gate: panel shown at once, the load one second later
// (exactly once), the panel hidden a second after that.
TEST_F(MenuRun, MenuMovesGoThroughTheLoadingGate) {
  struct Move {
    const char* from;
    const char* cls;
    const char* op;
    const char* panel;
    const char* to;
  };
  for (Move m : {Move{"MainMenu", "MainMenus", "onPlay", "Loading1", "RobotSelection"},
                 Move{"RobotSelection", "RobotSelection", "OnNext", "Loading1", "LevelSelections"},
                 Move{"RobotSelection", "RobotSelection", "onBack", "Loading2", "MainMenu"},
                 Move{"LevelSelections", "LevelSelection", "onBack", "Loading2", "RobotSelection"}}) {
    SCOPED_TRACE(std::string(m.from) + " " + m.op);
    open(m.from);
    ObjRef panel = AdEmpty::Instance->gameObject().find(std::string("CustomCanvas/") + m.panel);
    ASSERT_TRUE(panel);
    const int loadsBefore = engine.transcript().count("scene", m.to);
    callOp(engine, m.cls, m.op);
    EXPECT_TRUE(panel->activeSelf());
    seconds(0.95);
    EXPECT_EQ(engine.activeSceneName(), m.from);
    seconds(0.1);
    EXPECT_EQ(engine.activeSceneName(), m.to);
    EXPECT_TRUE(panel->activeSelf());
    seconds(1);
    EXPECT_FALSE(panel->activeSelf());
    seconds(2);
    EXPECT_EQ(engine.transcript().count("scene", m.to), loadsBefore + 1);
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(MenuRun, WithoutTheFacadeAMenuMoveIsASceneError) {
  engine.loadSceneNow(1);  // the main menu as first scene, without the facade
  frames(1);
  callOp(engine, "MainMenus", "onPlay");
  frames(130);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

}  // namespace
}  // namespace pm::test
