/*
 * Merges on-screen presses, tilt, wheel and keyboard into one set of driving values. The
 * registered operations change the press state and the const readers sample it. A step must read
 * first and call spendPresses afterwards, or a short tap could be lost.
 */
#include "kits/vehicle/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"

namespace pm {

PM_DEFINE_COMPONENT(MobileControls, ::pm::Component, [](auto& c) {
  c.op("ChangeController", &MobileControls::ChangeController);
  c.op("LeftDown", &MobileControls::LeftDown);
  c.op("LeftUp", &MobileControls::LeftUp);
  c.op("RightDown", &MobileControls::RightDown);
  c.op("RightUp", &MobileControls::RightUp);
  c.op("GasDown", &MobileControls::GasDown);
  c.op("GasUp", &MobileControls::GasUp);
  c.op("BrakeDown", &MobileControls::BrakeDown);
  c.op("BrakeUp", &MobileControls::BrakeUp);
  c.op("HandbrakeDown", &MobileControls::HandbrakeDown);
  c.op("HandbrakeUp", &MobileControls::HandbrakeUp);
})

void MobileControls::ChangeController(int n) {
  if (n < 0 || n > 2) return;
  scheme = n;
}

float MobileControls::steering() const {
  const InputState& in = engine().extension<InputState>();
  float s = 0;
  switch (scheme) {
    case 0:
      // Both buttons pressed cancel to 0.
      s = (right_.on() ? 1.0f : 0.0f) - (left_.on() ? 1.0f : 0.0f);
      break;
    case 1:
      s = tiltSteer(in.axis("Tilt") * tiltGain);
      break;
    case 2:
      s = in.axis("Wheel");
      break;
  }
  // The sum is clamped, so a right button plus a right key is still 1.
  return std::clamp(s + in.axis("Horizontal"), -1.0f, 1.0f);
}

float MobileControls::tiltSteer(float tilt) const {
  if (!std::isfinite(tilt)) return 0;
  const float dead = std::clamp(tiltDeadZone, 0.0f, 0.9f);
  // Rescaled so steering grows from 0 at the dead zone's edge: with 0.1 dead, tilt 0.55 gives 0.45
  // / 0.9 = 0.5, and a gain of 1.6 makes it 0.8. The 0.9 cap above keeps the divisor from reaching
  // zero.
  const float past = std::max(std::abs(std::clamp(tilt, -1.0f, 1.0f)) - dead, 0.0f) / (1 - dead);
  // A negative sensitivity becomes 0, so it cannot reverse the steering.
  const float gain = std::isfinite(tiltSensitivity) ? std::max(tiltSensitivity, 0.0f) : 1.0f;
  return std::copysign(std::min(past * gain, 1.0f), tilt);
}

float MobileControls::throttle() const {
  const InputState& in = engine().extension<InputState>();
  return std::clamp((gas_.on() ? 1.0f : 0.0f) + in.axis("Vertical"), -1.0f, 1.0f);
}

float MobileControls::brake() const {
  const InputState& in = engine().extension<InputState>();
  return (brake_.on() || in.held("Brake")) ? 1.0f : 0.0f;
}

void MobileControls::spendPresses() {
  for (HudPress* p : {&left_, &right_, &gas_, &brake_, &handbrake_}) p->spend();
}

bool MobileControls::handbrake() const {
  return handbrake_.on() || engine().extension<InputState>().held("Handbrake");
}

}  // namespace pm
