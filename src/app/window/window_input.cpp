#include "app/window/window_input.h"

#include <algorithm>
#include <cmath>

#include "game/avatar/weapon_rows.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"

namespace pm {

namespace {
constexpr SDL_FingerID kMouse = -1;

float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
  return std::abs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // a dead zone for worn sticks
}

float centreX(const UiItem& it) {
  return it.rect.x + it.rect.w / 2;
}
float centreY(const UiItem& it) {
  return it.rect.y + it.rect.h / 2;
}

// The buttons a click would reach right now: on screen, taking clicks, not covered.
std::vector<Ref<Button>> reachable(const std::vector<UiItem>& items) {
  std::vector<Ref<Button>> out;
  for (const UiItem& it : items) {
    if (it.kind != UiItem::Kind::Button) continue;
    Ref<Button> hit = hitTest(items, centreX(it), centreY(it));
    if (hit && hit.get() == it.button.get()) out.push_back(hit);
  }
  return out;
}
}  // namespace

WindowInput::WindowInput(Engine& engine, std::function<std::vector<UiItem>()> layout, Actions actions,
                         bool scripted)
    : engine_(engine), layout_(std::move(layout)), actions_(std::move(actions)), scripted_(scripted) {
  // Touches are handled as touches; SDL's mouse copies of them would click twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_Log("patrolmech: no game controllers (%s)", SDL_GetError());
  }
}

WindowInput::~WindowInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void WindowInput::poll() {
  float mouseX = 0, mouseY = 0;
  // Events taken while the loop waited come first: they are older than any still queued.
  std::vector<SDL_Event> waited;
  waited.swap(deferred_);
  for (const SDL_Event& ev : waited) handle(ev, mouseX, mouseY);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(ev, mouseX, mouseY);
  if (!scripted_) updateAxes(mouseX, mouseY);
  focusSafeAnswer();
}

// A dialog that comes up puts the focus on its safe answer (a button that takes the focus), so
// Enter or the controller's A right after it opens cannot pick the other one.
void WindowInput::focusSafeAnswer() {
  Ref<Button> answer;
  for (const Ref<Button>& b : reachable(layout_())) {
    if (b->takesFocus) {
      answer = b;
      break;
    }
  }
  if (answer && answer.get() != safeAnswer_.get()) focused_ = answer;
  safeAnswer_ = answer;
}

void WindowInput::handle(const SDL_Event& ev, float& mouseX, float& mouseY) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
      // The picture on screen was lost or no longer fits: it is drawn again.
      if (actions_.exposed &&
          (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
           ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        actions_.exposed();
      break;
    case SDL_QUIT:
      actions_.quit();
      break;
    case SDL_KEYDOWN:
      if (!ev.key.repeat) onKey(ev.key);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        bool gone = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == ev.cdevice.which;
        if (gone) SDL_GameControllerClose(c);
        return gone;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (!scripted_) onControllerButton(ev.cbutton);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      engine_.extension<InputState>().setPointer(InputState::Pointer::Mouse);
      mouseX += static_cast<float>(ev.motion.xrel) * 0.1f;
      mouseY -= static_cast<float>(ev.motion.yrel) * 0.1f;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        focused_ = {};
        UiRect f = actions_.frame();
        pointerDown(kMouse, static_cast<float>(ev.button.x) - f.x, static_cast<float>(ev.button.y) - f.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        UiRect f = actions_.frame();
        pointerUp(kMouse, static_cast<float>(ev.button.x) - f.x, static_cast<float>(ev.button.y) - f.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come in 0..1 of the window; the layout is in the frame's window units.
      UiRect f = actions_.frame();
      int ww = 0, wh = 0;
      actions_.windowSize(ww, wh);
      float x = ev.tfinger.x * static_cast<float>(ww) - f.x, y = ev.tfinger.y * static_cast<float>(wh) - f.y;
      if (ev.type == SDL_FINGERDOWN) {
        engine_.extension<InputState>().setPointer(InputState::Pointer::Touch);
        focused_ = {};
        if (!pointerDown(ev.tfinger.fingerId, x, y)) touchDown(ev.tfinger.fingerId, x, y, f.w);
      } else if (ev.type == SDL_FINGERMOTION) {
        if (Ref<TouchControls> t = touchControls()) t->sticks.move(ev.tfinger.fingerId, x, y);
      } else {
        pointerUp(ev.tfinger.fingerId, x, y);
        if (Ref<TouchControls> t = touchControls()) t->sticks.up(ev.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

void WindowInput::onKey(const SDL_KeyboardEvent& k) {
  switch (k.keysym.sym) {
    case SDLK_F12:
      actions_.screenshot();
      return;
    case SDLK_F11:
      actions_.toggleFullscreen();
      return;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      actions_.changeVolume(10);
      return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      actions_.changeVolume(-10);
      return;
    case SDLK_m:
      actions_.toggleMute();
      return;
    default:
      break;
  }
  if (scripted_) return;  // a scenario owns the game's controls
  switch (k.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      // Back out of whatever is open first; in play, pause.
      for (const char* name : {"Resume", "Close", "No", "Button_No", "Pause"}) {
        auto buttons = reachable(layout_());
        auto it = std::find_if(buttons.begin(), buttons.end(),
                               [&](const Ref<Button>& b) { return b->gameObject().name() == name; });
        if (it != buttons.end()) {
          (*it)->click();
          return;
        }
      }
      break;
    case SDLK_t:
      clickNamed("FormSwitch");
      break;
    case SDLK_l:
      clickNamed("PoliceLights");
      break;
    case SDLK_c:
      clickNamed("ControlScheme");
      break;
    case SDLK_q:
      clickNamed(weapon(Weapon::Missile).button.name);
      break;
    case SDLK_TAB:
      moveFocus((k.keysym.mod & KMOD_SHIFT) ? -1 : 1);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      clickFocused();
      break;
    default:
      break;
  }
}

void WindowInput::onControllerButton(const SDL_ControllerButtonEvent& b) {
  switch (b.button) {
    case SDL_CONTROLLER_BUTTON_A:
      if (focused_) clickFocused();
      break;
    case SDL_CONTROLLER_BUTTON_B:
      clickNamed("FormSwitch");
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      clickNamed("PoliceLights");
      break;
    case SDL_CONTROLLER_BUTTON_X:
      clickNamed(weapon(Weapon::Missile).button.name);
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      clickNamed("ControlScheme");
      break;
    case SDL_CONTROLLER_BUTTON_START: {
      SDL_KeyboardEvent esc{};
      esc.keysym.sym = SDLK_ESCAPE;
      onKey(esc);
      break;
    }
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      moveFocus(-1);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      moveFocus(1);
      break;
    default:
      break;
  }
}

bool WindowInput::pointerDown(SDL_FingerID id, float x, float y) {
  if (scripted_) return true;
  Ref<Button> b = hitTest(layout_(), x, y);
  if (!b) return false;
  pressed_[id] = b;
  b->pressDown();
  return true;
}

// The shown HUD's touch controls: the robot form's sticks, or the car's steering wheel. Looked up again at
// most twice a second while none is known (a scene load ends the one that was), so the car form costs no
// search per event.
Ref<TouchControls> WindowInput::touchControls() {
  if (scripted_) return {};
  if (touch_ && !touch_->isActiveAndEnabled()) touch_ = {};  // the other form's, now hidden
  if (!touch_ && engine_.realTime() >= nextTouchSearch_) {
    touch_ = engine_.findObjectOfType<TouchControls>();  // on shown objects only
    nextTouchSearch_ = engine_.realTime() + 0.5;
  }
  return touch_ && touch_->isActiveAndEnabled() && touch_->takesFingers() ? touch_ : Ref<TouchControls>();
}

// A finger that touched no button walks or looks, when the HUD has sticks.
void WindowInput::touchDown(SDL_FingerID id, float x, float y, float screenWidth) {
  if (Ref<TouchControls> t = touchControls()) t->sticks.down(id, x, y, screenWidth);
}

// A click is a press and a release on the same button; the release always reaches it, so a held
// pedal lets go wherever the finger leaves the screen.
void WindowInput::pointerUp(SDL_FingerID id, float x, float y) {
  auto it = pressed_.find(id);
  if (it == pressed_.end()) return;
  Ref<Button> b = it->second;
  pressed_.erase(it);
  if (!b) return;
  b->release();
  if (hitTest(layout_(), x, y).get() == b.get()) b->click();
}

void WindowInput::moveFocus(int step) {
  auto buttons = reachable(layout_());
  if (buttons.empty()) {
    focused_ = {};
    return;
  }
  auto at = std::find_if(buttons.begin(), buttons.end(),
                         [&](const Ref<Button>& b) { return b.get() == focused_.get(); });
  int n = static_cast<int>(buttons.size());
  int i = at == buttons.end() ? (step > 0 ? 0 : n - 1)
                              : ((static_cast<int>(at - buttons.begin()) + step) % n + n) % n;
  focused_ = buttons[static_cast<size_t>(i)];
}

void WindowInput::clickFocused() {
  auto buttons = reachable(layout_());
  for (const Ref<Button>& b : buttons) {
    if (b.get() == focused_.get()) {
      b->click();
      return;
    }
  }
  focused_ = {};
}

// Clicks the button of that name that a click could reach now (not one under a dialogue).
void WindowInput::clickNamed(std::string_view name) {
  for (const Ref<Button>& b : reachable(layout_())) {
    if (b->gameObject().name() == name) {
      b->click();
      return;
    }
  }
}

void WindowInput::releaseAll() {
  std::map<SDL_FingerID, Ref<Button>> held;
  held.swap(pressed_);
  for (auto& [id, b] : held)
    if (b) b->release();
  if (Ref<TouchControls> t = touchControls()) t->sticks.clear();
}

void WindowInput::updateAxes(float mouseX, float mouseY) {
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  auto key = [&](SDL_Scancode a, SDL_Scancode b) { return k[a] || k[b] ? 1.0f : 0.0f; };
  float h = key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
  float v = key(SDL_SCANCODE_UP, SDL_SCANCODE_W) - key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
  bool fire = k[SDL_SCANCODE_F] || k[SDL_SCANCODE_LCTRL];
  bool brake = false;
  const bool handbrake = k[SDL_SCANCODE_SPACE];
  bool jump = k[SDL_SCANCODE_E];
  for (SDL_GameController* c : controllers_) {
    h += stick(c, SDL_CONTROLLER_AXIS_LEFTX);
    v -= stick(c, SDL_CONTROLLER_AXIS_LEFTY);
    v += stick(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    brake = brake || stick(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f;
    mouseX += stick(c, SDL_CONTROLLER_AXIS_RIGHTX) * 1.5f;
    mouseY -= stick(c, SDL_CONTROLLER_AXIS_RIGHTY) * 1.5f;
    fire = fire || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    jump = jump || (!focused_ && SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A));
  }
  // The mouse buttons fire only when they did not go down on a button of the UI.
  bool onUi = pressed_.count(kMouse) > 0;
  Uint32 mouse = SDL_GetMouseState(nullptr, nullptr);
  fire = fire || (!onUi && (mouse & SDL_BUTTON_LMASK));
  // The right button launches as the missile button does, once per press.
  bool right = (mouse & SDL_BUTTON_RMASK) != 0;
  if (right && !rightHeld_) clickNamed(weapon(Weapon::Missile).button.name);
  rightHeld_ = right;

  float wheel = 0;
  if (Ref<TouchControls> t = touchControls()) {
    TouchAxes touch = t->sticks.take();
    if (t->wheel) {
      wheel = touch.moveX;
    } else {
      h += touch.moveX;
      v += touch.moveY;
      mouseX += touch.lookX;
      mouseY += touch.lookY;
    }
  }

  InputState& in = engine_.extension<InputState>();
  in.setAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  in.setAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
  in.setAxis("Wheel", std::clamp(wheel, -1.0f, 1.0f));
  in.setAxis("MouseX", mouseX);
  in.setAxis("MouseY", mouseY);
  in.setHeld("Fire", fire);
  in.setHeld("Brake", brake);
  in.setHeld("Handbrake", handbrake);
  // A crash's buzz on every controller that has motors (the others ignore it).
  if (const InputState::Rumble r = in.takeRumble(); r.strength > 0) {
    const auto level = static_cast<Uint16>(r.strength * 65535);
    for (SDL_GameController* c : controllers_)
      SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(r.seconds * 1000));
  }
  in.setHeld("Jump", jump);
}

}  // namespace pm
