/*
 * Checks how a button turns a click, press or release into calls, and what it reports when one of
 * those calls goes wrong. The fixture builds an engine with one button under a canvas and a target
 * component, and the target and the noted listeners append to one shared list of strings. A test
 * binds named operations or adds listeners, fires an event, then compares that list with the
 * expected order. Failures are read from the engine's error lines, which pile up over a test, so
 * several checks count relative to an earlier total.
 */
#include "platform/ui/button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What a button is bound to in these tests: writes each call into a shared list.
class ClickTarget : public Component {
  PM_COMPONENT(ClickTarget)
 public:
  // Keeps a reference to the caller's list, so the list must exist for as long as operations can
  // be called.
  explicit ClickTarget(std::vector<std::string>& out) : out_(out) {}
  void Ping() { out_.push_back("Ping"); }
  void Say(std::string text) { out_.push_back("Say:" + text); }
  void Fail() { throw SceneError("deliberate failure"); }

 private:
  std::vector<std::string>& out_;
};

// Operations are found by these strings, not by the C++ method names. "Pnig" is refused further
// down because it is not registered here, and the argument counts in the bind errors match these
// signatures: Ping takes 0, Say takes 1.
PM_DEFINE_COMPONENT(ClickTarget, ::pm::Component, [](auto& c) {
  c.op("Ping", &ClickTarget::Ping);
  c.op("Say", &ClickTarget::Say);
  c.op("Fail", &ClickTarget::Fail);
})

class ButtonTest : public ::testing::Test {
 public:  // the case tables reach the fixture through a reference
  ButtonTest()
      : canvas(engine.createObject("Canvas")),
        buttonObject(engine.createObject("OK", canvas.ref())),
        button(buttonObject.addComponent<Button>()),
        target(engine.createObject("Target").addComponent<ClickTarget>(calls)) {}

  // Copies the text into the closure, so a temporary argument is fine, but it also holds the
  // fixture pointer and must not run after the test ends.
  std::function<void()> note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
  // Gives an empty string when nothing was reported, because back() on an empty vector is
  // undefined; a substring check then fails normally.
  std::string lastError() const {
    return engine.errors().lines().empty() ? "" : engine.errors().lines().back();
  }

  // Members are initialised in this order, whatever the constructor's list says: the engine must
  // come first to create the objects, and calls must exist before the target takes a reference to
  // it.
  Engine engine;
  std::vector<std::string> calls;
  GameObject& canvas;
  GameObject& buttonObject;
  Button& button;
  ClickTarget& target;
};

TEST_F(ButtonTest, ClickRunsBindingsInOrderThenListenersWhateverTheOrderTheyWereAdded) {
  button.addListener(note("listener 1"));
  button.bind(target.self<ClickTarget>(), "Ping");
  button.addListener(note("listener 2"));
  button.bind(target.self<ClickTarget>(), "Say", std::string("go"));

  // Added as listener 1, Ping, listener 2, Say: both bindings still come first, and each group
  // keeps its own order.
  EXPECT_TRUE(button.click());
  EXPECT_THAT(calls, ElementsAre("Ping", "Say:go", "listener 1", "listener 2"));
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(ButtonTest, AFailingBindingOrListenerIsReportedAndTheNextOneStillRuns) {
  button.bind(target.self<ClickTarget>(), "Fail");
  button.bind(target.self<ClickTarget>(), "Ping");
  button.addListener([] { throw SceneError("listener broke"); });
  button.addListener(note("listener"));

  // Two of the four handlers throw, yet the result is true: it tells that the button took the
  // event, not that each handler succeeded.
  EXPECT_TRUE(button.click());
  EXPECT_THAT(calls, ElementsAre("Ping", "listener"));
  // Stops the test on a wrong count, since front() below needs at least one line. The binding's
  // error is first because bindings run before listeners.
  ASSERT_EQ(engine.errors().sceneErrorCount(), 2);
  EXPECT_THAT(engine.errors().lines().front(), HasSubstr("OK/Button.onClick"));
  EXPECT_THAT(engine.errors().lines().front(), HasSubstr("deliberate failure"));
  EXPECT_THAT(lastError(), HasSubstr("listener broke"));
}

TEST_F(ButtonTest, RefusesEveryEventUnlessActiveEnabledAndInteractable) {
  struct Case {
    const char* why;
    // The table's lambdas capture nothing and get the fixture as an argument. Each fixIt undoes
    // its breakIt, so the next case starts from a working button.
    std::function<void(ButtonTest&)> breakIt, fixIt;
  };
  const std::vector<Case> cases = {
      {"object inactive", [](ButtonTest& t) { t.buttonObject.setActive(false); },
       [](ButtonTest& t) { t.buttonObject.setActive(true); }},
      {"parent inactive", [](ButtonTest& t) { t.canvas.setActive(false); },
       [](ButtonTest& t) { t.canvas.setActive(true); }},
      {"component disabled", [](ButtonTest& t) { t.button.setEnabled(false); },
       [](ButtonTest& t) { t.button.setEnabled(true); }},
      {"not interactable", [](ButtonTest& t) { t.button.interactable = false; },
       [](ButtonTest& t) { t.button.interactable = true; }},
  };
  button.bind(target.self<ClickTarget>(), "Say", std::string("click"));
  button.bindDown(target.self<ClickTarget>(), "Say", std::string("down"));
  button.bindUp(target.self<ClickTarget>(), "Say", std::string("up"));
  button.addListener(note("listener"));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    c.breakIt(*this);
    EXPECT_FALSE(button.click());
    EXPECT_FALSE(button.pressDown());
    EXPECT_FALSE(button.release());
    EXPECT_THAT(calls, IsEmpty());

    // The same button works again once the single condition is restored, which ties the refusal to
    // that condition. The list is cleared for the next case.
    c.fixIt(*this);
    EXPECT_TRUE(button.click());
    EXPECT_THAT(calls, ElementsAre("Say:click", "listener"));
    calls.clear();
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(ButtonTest, PressAndReleaseRunOnlyTheirOwnBindings) {
  button.bind(target.self<ClickTarget>(), "Say", std::string("click"));
  button.bindDown(target.self<ClickTarget>(), "Say", std::string("down"));
  button.bindUp(target.self<ClickTarget>(), "Say", std::string("up"));
  button.addListener(note("listener"));

  EXPECT_TRUE(button.pressDown());
  EXPECT_THAT(calls, ElementsAre("Say:down"));
  calls.clear();
  EXPECT_TRUE(button.release());
  EXPECT_THAT(calls, ElementsAre("Say:up"));
}

// A typo in a scene builder fails when the scene is built: the error names the button and the
// operation.
TEST_F(ButtonTest, ABindingToAnOperationTheTargetLacksIsASceneErrorWhenBound) {
  struct Case {
    const char* why;
    const char* event;  // which of the button's bindings
    const char* operation;
    Value arg;
    const char* message;  // empty: no error
  };
  const Case cases[] = {
      {"fits", "click", "Say", std::string("hi"), ""},
      {"misspelt", "click", "Pnig", {}, "is bound to operation \"Pnig\", which ClickTarget does not have"},
      {"an argument too many", "down", "Ping", std::string("x"), "takes 0 argument(s), bound with 1"},
      {"its argument missing", "up", "Say", {}, "takes 1 argument(s), bound with 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Errors add up across the cases, so each one is measured from here. An empty message starts
    // with the null character and adds 0; any other adds 1.
    int before = engine.errors().sceneErrorCount();
    const std::string event = c.event;
    if (event == "click") button.bind(target.self<ClickTarget>(), c.operation, c.arg);
    if (event == "down") button.bindDown(target.self<ClickTarget>(), c.operation, c.arg);
    if (event == "up") button.bindUp(target.self<ClickTarget>(), c.operation, c.arg);
    EXPECT_EQ(engine.errors().sceneErrorCount(), before + (*c.message ? 1 : 0));
    if (*c.message) {
      // The prefix says "bind" for the down and up rows too, so the error does not tell which
      // event was being bound.
      EXPECT_THAT(lastError(), HasSubstr("OK/Button.bind: button \"OK\""));
      EXPECT_THAT(lastError(), HasSubstr(c.message));
    }
  }
}

TEST_F(ButtonTest, ABindingToAnAbsentTargetOrOperationIsASceneErrorAtClickTime) {
  ClickTarget& doomed = engine.createObject("Doomed").addComponent<ClickTarget>(calls);
  ClickTarget& detached = engine.createObject("Detached").addComponent<ClickTarget>(calls);

  struct Case {
    const char* why;
    Ref<Component> target;
    const char* operation;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"never set", Ref<Component>(), "Ping", "missing"},
      {"component destroyed", doomed.self<ClickTarget>(), "Ping", "no longer alive"},
      {"object destroyed", detached.self<ClickTarget>(), "Ping", "no longer alive"},
      {"unknown operation", target.self<ClickTarget>(), "Honk", "Honk"},
  };
  // Follows each bad binding with a good one that logs the case's name, so calls[i] belongs to
  // cases[i].
  for (const Case& c : cases) {
    button.bind(c.target, c.operation);
    button.bind(target.self<ClickTarget>(), "Say", std::string(c.why));
  }
  engine.destroy(doomed);
  engine.destroy(detached.object());
  engine.runFrame();  // the destructions finish; the handles stay absent
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1)
      << "of these only the unknown operation shows before a click";

  EXPECT_TRUE(button.click());
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1 + static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].why);
    EXPECT_THAT(engine.errors().lines()[i + 1], HasSubstr(cases[i].message));
    EXPECT_EQ(calls.at(i), std::string("Say:") + cases[i].why) << "the next binding still runs";
  }
}

TEST_F(ButtonTest, ListenersCanBeRemovedOneByOneOrAllWithoutTouchingBindings) {
  button.bind(target.self<ClickTarget>(), "Ping");
  int first = button.addListener(note("first"));
  button.addListener(note("second"));

  button.removeListener(first);
  button.click();
  EXPECT_THAT(calls, ElementsAre("Ping", "second"));

  calls.clear();
  button.removeAllListeners();
  button.click();
  EXPECT_THAT(calls, ElementsAre("Ping"));
}

// The first listener empties the list while the click is walking it. "second" must still run, and
// the listener added meanwhile must wait for the next click.
TEST_F(ButtonTest, AListenerThatClearsTheListenersDoesNotCutTheClickShort) {
  button.addListener([this] {
    calls.push_back("closing");
    button.removeAllListeners();
    button.addListener(note("added during the click"));
  });
  button.addListener(note("second"));

  button.click();
  EXPECT_THAT(calls, ElementsAre("closing", "second")) << "the click runs the listeners it started with";
  calls.clear();
  button.click();
  EXPECT_THAT(calls, ElementsAre("added during the click"));
}

}  // namespace
}  // namespace pm::test
