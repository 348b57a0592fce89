/*
 * Sets up a small demo scene around a board component that counts button presses, stores the count
 * in the settings, types out a greeting and shows a banner after the third press. The scene
 * builder creates the objects first and then hands the board its counter, greeting and banner; the
 * board's methods use these without checking, so they must be set before it starts.
 */
#include "scenes/demo/demo_scene.h"

#include "game/promo/s_more_games.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace pm {

// The button binding and the delayed Reveal refer to methods by these strings, so a renamed entry
// must be changed there too.
PM_DEFINE_COMPONENT(DemoBoard, ::pm::Component, [](auto& c) {
  c.op("onPress", &DemoBoard::onPress);
  c.op("Reveal", &DemoBoard::Reveal);
  c.op("Freeze", &DemoBoard::Freeze);
  c.op("Resume", &DemoBoard::Resume);
  c.op("SetPresses", &DemoBoard::SetPresses);
})

void DemoBoard::Start() {
  presses = engine().settings().getInt("DemoPresses");
  showCount();
  // Fourteen characters at 0.1 s each take about 1.4 s to appear.
  StartCoroutine(typeGreeting("Hello, officer"));
}

void DemoBoard::onPress() {
  ++presses;
  engine().settings().setInt("DemoPresses", presses);
  showCount();
  log("pressed " + std::to_string(presses));
  // Tests for exactly 3, so later presses don't schedule the banner again. The count carries over
  // from the settings: a stored 2 triggers it on the first press, a stored 3 or more doesn't
  // trigger it.
  if (presses == 3) Invoke("Reveal", 1.0);
}

void DemoBoard::Reveal() {
  banner->setActive(true);
}
void DemoBoard::Freeze() {
  engine().setTimeScale(0);
}
void DemoBoard::Resume() {
  engine().setTimeScale(1);
}

// Changes the count and the label only; it neither stores the value nor schedules the banner, even
// for 3.
void DemoBoard::SetPresses(int value) {
  presses = value;
  showCount();
}

void DemoBoard::showCount() {
  counter->setText("Presses: " + std::to_string(presses));
}

// Types one character per 0.1 s of real time, so it runs even while the game is frozen.
Routine DemoBoard::typeGreeting(std::string text) {
  // The text parameter is taken by value, so the coroutine owns its copy while it is suspended
  // between characters.
  greeting->setText("");
  for (char ch : text) {
    co_await WaitRealSeconds{0.1};
    greeting->setText(greeting->text() + ch);
  }
}

void registerDemoScene(Engine& engine) {
  engine.registerScene("Demo", [](Engine& e) {
    GameObject& board = e.createObject("Board");
    GameObject& canvas = e.createObject("Canvas");
    GameObject& press = e.createObject("PressButton", canvas.ref());
    GameObject& counter = e.createObject("Counter", canvas.ref());
    GameObject& greeting = e.createObject("Greeting", canvas.ref());
    // Created inactive; Reveal switches it on.
    GameObject& banner = e.createObject("Banner", canvas.ref(), false);

    auto& b = board.addComponent<DemoBoard>();
    b.counter = counter.addComponent<Text>().self<Text>();
    b.greeting = greeting.addComponent<Text>().self<Text>();
    banner.addComponent<Text>().setText("Well done");
    b.banner = banner.ref();
    press.addComponent<Button>().bind(b.self<Component>(), "onPress");

    // The cross-promotion button, filled from the campaign server when one is configured.
    GameObject& more = e.createObject("MoreGames", canvas.ref());
    more.addComponent<Image>();
    Button& moreButton = more.addComponent<Button>();
    // The promotion component sits on its own object outside the canvas and reaches the button
    // through this reference.
    e.createObject("Promo").addComponent<S_MoreGames>().Promotion_Button = moreButton.self<Button>();
  });
}

}  // namespace pm
