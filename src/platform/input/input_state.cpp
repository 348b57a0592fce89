/*
 * Stores axes and buttons by name, reading unset ones as neutral, and holds one pending rumble
 * until it is taken.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace pm {

float InputState::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::setAxis(std::string_view name, float value) {
  // NaN and infinities become 0, since a clamp alone would let NaN through.
  axes_[std::string(name)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

bool InputState::held(std::string_view button) const {
  auto it = buttons_.find(button);
  return it != buttons_.end() && it->second;
}

void InputState::setHeld(std::string_view button, bool on) {
  buttons_[std::string(button)] = on;
}

void InputState::rumble(float strength, float seconds) {
  if (!std::isfinite(strength) || !std::isfinite(seconds) || strength <= 0 || seconds <= 0) return;
  // Measured against the pending request: after 0.8, a 0.5 is dropped however long it lasts, while
  // an equal strength replaces it.
  if (strength < rumble_.strength) return;
  rumble_ = {std::min(strength, 1.0f), std::min(seconds, 2.0f)};
}

InputState::Rumble InputState::takeRumble() {
  Rumble r = rumble_;
  rumble_ = {};
  return r;
}

}  // namespace pm
