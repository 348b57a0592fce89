// The window's input handling fed with SDL events, without a display.
#include "app/window/window_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/player_prefs.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/wheel_touch.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_toggle.h"
#include "scenes/common/settings_screen.h"

namespace pm::test {
namespace {

class WindowInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    WindowInput::Actions a;
    a.screenshot = [] {};
    a.toggleFullscreen = [] {};
    a.quit = [this] { quit = true; };
    a.changeVolume = [this](int step) { volume += step; };
    a.toggleMute = [] {};
    a.windowSize = [this](int& w, int& h) {
      w = static_cast<int>(windowW);
      h = static_cast<int>(windowH);
    };
    a.frame = [this] { return uiLandscapeFrame(windowW, windowH); };
    input = std::make_unique<WindowInput>(
        engine,
        [this] {
          UiRect f = uiLandscapeFrame(windowW, windowH);
          return layoutUi(engine, static_cast<int>(f.w), static_cast<int>(f.h));
        },
        a, false);
  }

  struct Counts {
    int clicks = 0;
  };
  // The listener keeps a reference to c, so the counter must live as long as clicks can arrive.
  // The Text child carries the name as the button's label.
  GameObject& button(ObjRef parent, const char* name, Counts& c, float ax, float ay) {
    GameObject& g = engine.createObject(name, parent);
    g.addComponent<Image>();
    g.addComponent<UiPlacement>().at(ax, ay, 100, 100);
    Button& b = g.addComponent<Button>();
    b.addListener([&c] { ++c.clicks; });
    engine.createObject("Text", g.ref()).addComponent<Text>().setText(name);
    return g;
  }
  static UiRect rectOf(const std::vector<UiItem>& items, const GameObject& g) {
    for (const UiItem& it : items)
      if (it.object.get() == &g) return it.rect;
    // An ASSERT cannot be used in a function that returns a value, so this records a failure and
    // the test goes on with an empty rect.
    ADD_FAILURE() << "not laid out";
    return {};
  }
  // SDL gives touch positions as fractions of the window, so the middle of r is divided by the
  // window size. The point (200, 500), passed as an empty rect, becomes about (0.156, 0.694).
  void finger(Uint32 type, SDL_FingerID id, const UiRect& r) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = (r.x + r.w / 2) / 1280.0f;
    e.tfinger.y = (r.y + r.h / 2) / 720.0f;
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    SDL_PushEvent(&e);
  }

  float windowW = 1280, windowH = 720;
  // Declared before input and so destroyed after it, because input's layout callback uses the
  // engine.
  Engine engine;
  std::unique_ptr<WindowInput> input;
  bool quit = false;
  int volume = 0;
};

TEST_F(WindowInputTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  Counts play, quitButton;
  GameObject& menu = engine.createObject("Menu");
  GameObject& p = button(menu.ref(), "Play", play, 0.3f, 0.5f);
  GameObject& q = button(menu.ref(), "Quit", quitButton, 0.7f, 0.5f);
  auto items = layoutUi(engine, 1280, 720);
  UiRect pr = rectOf(items, p), qr = rectOf(items, q);

  // The pointer moves 10 pixels each way between press and release but stays on the button, so
  // this still counts as a click.
  mouse(SDL_MOUSEBUTTONDOWN, pr.x + 10, pr.y + 10);
  mouse(SDL_MOUSEBUTTONUP, pr.x + 20, pr.y + 20);
  input->poll();
  EXPECT_EQ(play.clicks, 1);
  // Pressed on one button and let go over another: neither is clicked.
  mouse(SDL_MOUSEBUTTONDOWN, pr.x + 10, pr.y + 10);
  mouse(SDL_MOUSEBUTTONUP, qr.x + 10, qr.y + 10);
  input->poll();
  EXPECT_EQ(play.clicks, 1);
  EXPECT_EQ(quitButton.clicks, 0);
}

// A portrait window letterboxes the landscape frame: a click lands on what is drawn under it, moved
// down by the bar above the frame, and a click on a bar reaches nothing.
TEST_F(WindowInputTest, APortraitWindowsClicksLandInTheLetterboxedFrame) {
  windowW = 720;
  windowH = 1280;
  const UiRect f = uiLandscapeFrame(windowW, windowH);
  ASSERT_EQ(f.w, 720);
  ASSERT_EQ(f.h, 405);
  ASSERT_EQ(f.y, 437);
  Counts top, bottom;
  GameObject& menu = engine.createObject("Menu");
  GameObject& t = button(menu.ref(), "Top", top, 0.5f, 0.1f);
  GameObject& b = button(menu.ref(), "Bottom", bottom, 0.5f, 0.9f);
  auto items = layoutUi(engine, 720, 405);
  for (const GameObject* g : {&t, &b}) {
    UiRect r = rectOf(items, *g);
    mouse(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, f.y + r.y + r.h / 2);
    mouse(SDL_MOUSEBUTTONUP, r.x + r.w / 2, f.y + r.y + r.h / 2);
  }
  // On the bar above the frame: nothing.
  mouse(SDL_MOUSEBUTTONDOWN, 360, 20);
  mouse(SDL_MOUSEBUTTONUP, 360, 20);
  input->poll();
  EXPECT_EQ(top.clicks, 1);
  EXPECT_EQ(bottom.clicks, 1);
}

TEST_F(WindowInputTest, KeyboardFocusWalksTheReachableButtonsAndEnterClicks) {
  Counts a, b, hidden;
  GameObject& menu = engine.createObject("Menu");
  button(menu.ref(), "A", a, 0.3f, 0.5f);
  button(menu.ref(), "B", b, 0.7f, 0.5f);
  button(menu.ref(), "Off", hidden, 0.5f, 0.2f).getComponent<Button>()->interactable = false;
  // The first Tab lands on A and the second on B. In the next round Tab wraps to A and Shift+Tab
  // wraps back to B, so A ends with one click and B with two.
  key(SDLK_TAB);
  key(SDLK_TAB);
  key(SDLK_RETURN);
  input->poll();
  EXPECT_EQ(a.clicks, 0);
  EXPECT_EQ(b.clicks, 1) << "the second Tab reaches B";
  key(SDLK_TAB);  // past the end: back to the first
  key(SDLK_RETURN);
  key(SDLK_TAB, KMOD_SHIFT);  // and back again
  key(SDLK_RETURN);
  input->poll();
  EXPECT_EQ(a.clicks, 1);
  EXPECT_EQ(b.clicks, 2);
  EXPECT_EQ(hidden.clicks, 0) << "a button that takes no clicks takes no focus";
}

// Every control of the settings screen is reached by Tab and pressed by Enter, in the order the
// rows read, and nothing beneath the screen takes the focus while it is open.
TEST_F(WindowInputTest, EveryControlOfTheSettingsScreenIsReachedByTabAndEnter) {
  Counts beneath;
  GameObject& menu = engine.createObject("Menu");
  button(menu.ref(), "Play", beneath, 0.5f, 0.5f);
  SettingsPanel& settings = ui::settingsScreen(engine, menu, menu.ref());
  settings.Open();
  engine.runFrame();
  const PlayerPrefs& p = engine.extension<PlayerPrefs>();
  auto state = [&] {
    return std::vector<int>{p.volume,          p.musicVolume, p.muted, p.scheme,    p.tiltSensitivity,
                            p.lookSensitivity, p.aimAssist,   p.shake, p.lowDetail, p.renderScale};
  };
  // Down then up on each of the seven steppers, the three switches once, then Close.
  const int controls = 18;
  for (int i = 0; i < controls; ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1));
    ASSERT_TRUE(settings.panel->activeSelf());
    auto before = state();
    key(SDLK_TAB);
    key(SDLK_RETURN);
    input->poll();
    engine.runFrame();
    if (i + 1 < controls) {
      EXPECT_NE(state(), before) << "Enter changed a setting";
    }
  }
  EXPECT_FALSE(settings.panel->activeSelf()) << "the last is Close";
  EXPECT_EQ(beneath.clicks, 0);
}

TEST_F(WindowInputTest, EscapeBacksOutOfTheOpenDialogueBeforePausing) {
  Counts pause, resume;
  GameObject& hud = engine.createObject("HUD");
  button(hud.ref(), "Pause", pause, 0.9f, 0.1f);
  GameObject& dialogue = engine.createObject("Pause_Dialouge_Box");
  dialogue.addComponent<Image>();
  dialogue.addComponent<UiPlacement>().at(0.5f, 0.5f, 0, 0);  // covers the HUD
  button(dialogue.ref(), "Resume", resume, 0.5f, 0.5f);

  key(SDLK_ESCAPE);
  input->poll();
  EXPECT_EQ(resume.clicks, 1);
  EXPECT_EQ(pause.clicks, 0) << "the pause button under the dialogue is out of reach";
  // The Resume listener here only counts, so the dialogue has to be hidden by hand before the next
  // Escape can reach the pause button.
  dialogue.setActive(false);
  key(SDLK_ESCAPE);
  input->poll();
  EXPECT_EQ(pause.clicks, 1);
}

// A modal dialog made before the screen (the ad facade's) still owns the keys and the focus: Escape
// does not pause under it, Tab walks only its buttons, and a touch beside it reaches nothing.
TEST_F(WindowInputTest, AModalDialogOwnsEscapeFocusAndTouchesWhateverWasMadeFirst) {
  Counts yes, pause, play;
  GameObject& facade = engine.createObject("Facade");
  facade.addComponent<UiCanvas>().layer = UiLayer::Facade;
  GameObject& dialog = engine.createObject("Reward", facade.ref());
  dialog.addComponent<Image>();
  dialog.addComponent<UiPlacement>().at(0.5f, 0.5f, 400, 300);
  // The HUD is made later, so creation order would favour it. The layer and the modal setting of
  // this canvas make the dialog win instead.
  dialog.addComponent<UiCanvas>().in(UiLayer::Facade, true);
  button(dialog.ref(), "Yes", yes, 0.5f, 0.5f);
  GameObject& hud = engine.createObject("HUD");
  GameObject& pauseButton = button(hud.ref(), "Pause", pause, 0.9f, 0.1f);
  button(hud.ref(), "Play", play, 0.5f, 0.5f);  // right under the dialog's button

  key(SDLK_ESCAPE);
  // Yes is the one button within reach, so the first Tab lands on it and the second comes round to
  // it again.
  key(SDLK_TAB);
  key(SDLK_TAB);
  key(SDLK_RETURN);
  input->poll();
  EXPECT_EQ(pause.clicks, 0) << "Escape finds no way out beneath the dialog";
  EXPECT_EQ(yes.clicks, 1) << "the focus cycles over the dialog's one button";
  EXPECT_EQ(play.clicks, 0);
  UiRect r = rectOf(layoutUi(engine, 1280, 720), pauseButton);
  finger(SDL_FINGERDOWN, 1, r);
  finger(SDL_FINGERUP, 1, r);
  input->poll();
  EXPECT_EQ(pause.clicks, 0) << "a touch beside the dialog is taken by it";
}

// A confirmation's safe answer takes the focus each time the dialog comes up, even after the
// pointer cleared it, so Enter right away, Escape and Android's Back all pick it.
TEST_F(WindowInputTest, ADialogsSafeAnswerTakesTheFocusWhenItComesUp) {
  Counts yes, no;
  GameObject& dialog = engine.createObject("ClearDataDialog", {}, false);
  dialog.addComponent<Image>();
  dialog.addComponent<UiPlacement>().at(0.5f, 0.5f, 600, 280);
  dialog.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  button(dialog.ref(), "Yes", yes, 0.3f, 0.5f);
  GameObject& safe = button(dialog.ref(), "No", no, 0.7f, 0.5f);
  safe.getComponent<Button>()->takesFocus = true;

  for (SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE, SDLK_AC_BACK}) {
    SCOPED_TRACE(SDL_GetKeyName(k));
    no.clicks = 0;
    dialog.setActive(true);
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);  // the pointer used last clears any focus
    mouse(SDL_MOUSEBUTTONUP, 5, 5);
    input->poll();
    EXPECT_EQ(input->focused().get(), safe.getComponent<Button>().get());
    key(k);
    input->poll();
    EXPECT_EQ(no.clicks, 1);
    EXPECT_EQ(yes.clicks, 0);
    dialog.setActive(false);
    input->poll();
  }
}

TEST_F(WindowInputTest, EachFingerHoldsItsOwnButton) {
  Counts gas, fire;
  GameObject& hud = engine.createObject("HUD");
  GameObject& pedal = button(hud.ref(), "Gas", gas, 0.9f, 0.8f);
  GameObject& gun = button(hud.ref(), "Gun", fire, 0.1f, 0.8f);
  // The pedal shows a marker while it is held down.
  GameObject& held = engine.createObject("Held", {}, false);
  UiToggle& marker = hud.addComponent<UiToggle>();
  marker.target = held.ref();
  // The button's down and up events are bound by method name. Show and Hide switch the target,
  // which starts inactive, so its state tells whether the pedal is still held.
  pedal.getComponent<Button>()->bindDown(marker.self<Component>(), "Show");
  pedal.getComponent<Button>()->bindUp(marker.self<Component>(), "Hide");
  auto items = layoutUi(engine, 1280, 720);
  UiRect pr = rectOf(items, pedal), gr = rectOf(items, gun);

  finger(SDL_FINGERDOWN, 1, pr);
  finger(SDL_FINGERDOWN, 2, gr);
  finger(SDL_FINGERUP, 2, gr);
  input->poll();
  EXPECT_TRUE(held.activeSelf()) << "the first finger still holds the pedal";
  EXPECT_EQ(fire.clicks, 1) << "the second finger tapped the gun";
  // A finger stays tied to the button it went down on. Lifting it over the gun therefore runs the
  // pedal's up binding, but is no click for the pedal.
  finger(SDL_FINGERUP, 1, gr);  // slid off the pedal before lifting
  input->poll();
  EXPECT_FALSE(held.activeSelf()) << "the release reaches the pedal wherever the finger leaves";
  EXPECT_EQ(gas.clicks, 0) << "no click when lifted elsewhere";
}

TEST_F(WindowInputTest, FingersOffTheButtonsWalkAndLookWhileAnotherHoldsFire) {
  Counts fire;
  GameObject& hud = engine.createObject("robotUI");
  GameObject& gun = button(hud.ref(), "Gun", fire, 0.9f, 0.8f);
  TouchControls& sticks = engine.createObject("MoveStick", hud.ref()).addComponent<TouchControls>();
  UiRect gr = rectOf(layoutUi(engine, 1280, 720), gun);
  auto at = [&](Uint32 type, SDL_FingerID id, float x, float y) { finger(type, id, UiRect{x, y, 0, 0}); };
  InputState& in = engine.extension<InputState>();

  // Three fingers are down at once, told apart by their ids. The first slides 90 pixels up, enough
  // for a full push forward; the third moves 5 pixels right, which lookScale turns into the look
  // axis.
  at(SDL_FINGERDOWN, 1, 200, 500);  // left half: the stick
  finger(SDL_FINGERDOWN, 2, gr);    // the gun, held
  at(SDL_FINGERDOWN, 3, 900, 300);  // right half: looking
  at(SDL_FINGERMOTION, 1, 200, 410);
  at(SDL_FINGERMOTION, 3, 905, 300);
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1);
  EXPECT_NEAR(in.axis("MouseX"), 5 * sticks.sticks.lookScale, 1e-4);
  EXPECT_TRUE(sticks.sticks.stickHeld());
  // No events are queued for this poll. Looking follows movement since the last poll and so drops
  // to 0, while the stick keeps the value of a finger that is still held away from where it went
  // down.
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("MouseX"), 0) << "a finger at rest looks nowhere";
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1) << "a held push keeps walking";
  finger(SDL_FINGERUP, 2, gr);
  input->poll();
  EXPECT_EQ(fire.clicks, 1) << "the gun took its tap among the other fingers";

  // The car form has no sticks: hiding them lets go, and fingers on the screen do nothing.
  hud.setActive(false);
  // Finger 1 was never lifted, yet its further movement must not bring the stick back once the HUD
  // is hidden. Finger 4 shows the same for a new touch.
  at(SDL_FINGERMOTION, 1, 200, 300);
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0);
  EXPECT_FALSE(sticks.sticks.stickHeld());
  at(SDL_FINGERDOWN, 4, 200, 500);
  at(SDL_FINGERMOTION, 4, 200, 400);
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0);
}

// The car's wheel under the wheel scheme: a finger off the buttons on the left half turns it by how
// far it slides across, and it neither walks nor looks; under the buttons scheme it takes nothing.
TEST_F(WindowInputTest, AFingerTurnsTheSteeringWheelOnlyUnderTheWheelScheme) {
  GameObject& hud = engine.createObject("carUI");
  MobileControls& controls = engine.createObject("Car").addComponent<MobileControls>();
  WheelTouch& wheel = hud.addComponent<WheelTouch>();
  wheel.controls = controls.self<MobileControls>();
  auto at = [&](Uint32 type, SDL_FingerID id, float x, float y) { finger(type, id, UiRect{x, y, 0, 0}); };
  InputState& in = engine.extension<InputState>();

  controls.ChangeController(2);
  at(SDL_FINGERDOWN, 1, 200, 550);
  // The slide is measured against stickRadius, so one radius gives 1. The same poll carries the
  // value on to the car's steering().
  at(SDL_FINGERMOTION, 1, 200 + wheel.sticks.stickRadius, 550);
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("Wheel"), 1) << "a full slide right is a full turn";
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0) << "the wheel is no throttle";
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0);
  EXPECT_NEAR(controls.steering(), 1, 1e-5);
  at(SDL_FINGERUP, 1, 290, 550);
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("Wheel"), 0) << "let go, the wheel comes back";

  controls.ChangeController(0);
  // The new finger slides right as the first one did, but under this scheme it must not even take
  // hold of the wheel, which stickHeld() shows.
  at(SDL_FINGERDOWN, 2, 200, 550);
  at(SDL_FINGERMOTION, 2, 300, 550);
  input->poll();
  EXPECT_FLOAT_EQ(in.axis("Wheel"), 0) << "no wheel under the buttons scheme";
  EXPECT_FALSE(wheel.sticks.stickHeld());
}

TEST_F(WindowInputTest, TheControllersDPadMovesTheFocusAndAClicks) {
  Counts a, b;
  GameObject& menu = engine.createObject("Menu");
  button(menu.ref(), "A", a, 0.3f, 0.5f);
  button(menu.ref(), "B", b, 0.7f, 0.5f);
  auto pad = [](SDL_GameControllerButton which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(which);
    SDL_PushEvent(&e);
  };
  // The order matters: this first A finds no focus and clicks nothing, up then goes to B, and the
  // second A clicks it.
  pad(SDL_CONTROLLER_BUTTON_A);  // nothing has the focus yet
  pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad(SDL_CONTROLLER_BUTTON_A);
  input->poll();
  EXPECT_EQ(a.clicks, 0);
  EXPECT_EQ(b.clicks, 1) << "up from nothing lands on the last button";
  EXPECT_TRUE(input->focused());
}

TEST_F(WindowInputTest, WindowKeysReachTheirActions) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  // One step up and two equal steps down leave one step down, so a total of -10 means that a key
  // press changes the volume by 10.
  key(SDLK_EQUALS);
  key(SDLK_MINUS);
  key(SDLK_MINUS);
  SDL_PushEvent(&q);
  input->poll();
  EXPECT_EQ(volume, -10);
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace pm::test
