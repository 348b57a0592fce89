// A HUD button read as held by a physics step (a pedal, jump): held between its press and release,
// and also pressed since the last step that read it, so a tap shorter than a frame (down and up
// before any step ran) still counts for one step.
#pragma once

namespace pm {

struct HudPress {
  bool held = false;
  bool pressed = false;  // down since the reading step last spent it

  void down() { held = pressed = true; }
  void up() { held = false; }
  bool on() const { return held || pressed; }
  // The step that read it is done with it.
  void spend() { pressed = false; }
  // Read once by the one step that uses it.
  bool take() {
    bool was = on();
    spend();
    return was;
  }
  void clear() { held = pressed = false; }
};

}  // namespace pm
