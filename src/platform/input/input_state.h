// What the player is doing with the controls this frame: named axes in -1..1 and held buttons.
// The windowed game fills it from keyboard, mouse, gamepad and touch; tests and scenarios set it
// directly. Game code only reads it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace pm {

class InputState : public EngineExtension {
 public:
  explicit InputState(Engine&) {}

  // Axes: "Horizontal" (steer / strafe), "Vertical" (throttle / walk), "Tilt" (device tilt),
  // "Wheel" (on-screen steering wheel), "MouseX", "MouseY" (look, per frame).
  float axis(std::string_view name) const;
  void setAxis(std::string_view name, float value);
  // Buttons: "Fire", "Missile", "Brake", "Jump"...
  bool held(std::string_view button) const;
  void setHeld(std::string_view button, bool on);
  // What the look comes from: aim help is for a thumb on glass, never for a mouse.
  enum class Pointer { Touch, Mouse };
  Pointer pointer() const { return pointer_; }
  void setPointer(Pointer p) { pointer_ = p; }

  // A request to the game controllers' motors: `strength` 0..1 for `seconds`. A stronger request
  // replaces a weaker one that has not been played yet; the window takes it each frame.
  struct Rumble {
    float strength = 0, seconds = 0;
  };
  void rumble(float strength, float seconds);
  Rumble takeRumble();
  const Rumble& pendingRumble() const { return rumble_; }

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, bool, std::less<>> buttons_;
  Pointer pointer_ = Pointer::Touch;
  Rumble rumble_;
};

}  // namespace pm
