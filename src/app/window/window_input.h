// The player's hands on the windowed game: keyboard, mouse, touch and game controllers, turned
// into the engine's input state and into clicks on the UI as laid out on screen. Fingers that
// touch no button drive the HUD's touch sticks when it shows them (the robot form's walk and look),
// so walking, looking and pressing buttons work at once. Menus can also be
// walked without a pointer: Tab or the arrows / D-pad move a focus over the buttons, Enter or the
// controller's A clicks it.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/ui/ui_layout.h"

namespace pm {

class TouchControls;

class WindowInput {
 public:
  struct Actions {
    std::function<void()> screenshot, toggleFullscreen, quit;
    std::function<void(int)> changeVolume;  // by this many points
    std::function<void()> toggleMute;
    // Where the game's frame sits in the window, in window units: clicks and touches are moved
    // into it, and the layout is in its units.
    std::function<UiRect()> frame;
    std::function<void(int& width, int& height)> windowSize;  // window units
    // The window's picture was lost or resized (optional).
    std::function<void()> exposed;
  };

  // `layout` gives the UI as it is on screen now, in window units.
  WindowInput(Engine& engine, std::function<std::vector<UiItem>()> layout, Actions actions, bool scripted);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Handles the events of one frame and sets the input state.
  void poll();
  // An event taken off the queue while the loop waited for its next frame: handled at the next
  // poll, before the events still queued, as if it had stayed in the queue.
  void defer(const SDL_Event& event) { deferred_.push_back(event); }
  // The button that has the focus, drawn highlighted; none when the pointer was used last.
  Ref<Button> focused() const { return focused_; }
  // Clicks the button of that name if a click would reach it now (on screen, not covered).
  void clickNamed(std::string_view name);
  // Lets go of every held button and touch stick, as if each finger and the mouse had left without
  // a click: for when their up events will never come (the page went out of view).
  void releaseAll();

 private:
  void handle(const SDL_Event& ev, float& mouseX, float& mouseY);
  void onKey(const SDL_KeyboardEvent& k);
  void onControllerButton(const SDL_ControllerButtonEvent& b);
  // Whether the pointer went down on a button (or the scenario owns the controls).
  bool pointerDown(SDL_FingerID id, float x, float y);
  void touchDown(SDL_FingerID id, float x, float y, float screenWidth);
  Ref<TouchControls> touchControls();
  void pointerUp(SDL_FingerID id, float x, float y);
  void moveFocus(int step);
  void clickFocused();
  void updateAxes(float mouseX, float mouseY);
  void focusSafeAnswer();

  Engine& engine_;
  std::function<std::vector<UiItem>()> layout_;
  Actions actions_;
  bool scripted_;
  std::map<SDL_FingerID, Ref<Button>> pressed_;  // per finger; the mouse is one more
  std::vector<SDL_GameController*> controllers_;
  Ref<Button> focused_;
  Ref<Button> safeAnswer_;  // the shown dialog's safe answer, as last seen
  bool rightHeld_ = false;
  Ref<TouchControls> touch_;
  double nextTouchSearch_ = 0;
  std::vector<SDL_Event> deferred_;
};

}  // namespace pm
