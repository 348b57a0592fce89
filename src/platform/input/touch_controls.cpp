/*
 * Moves the knob image with the stick's push on each update, and centres it again when the
 * component is disabled.
 */
#include "platform/input/touch_controls.h"

namespace pm {

PM_DEFINE_COMPONENT(TouchControls, ::pm::Component, [](auto&) {})

void TouchControls::Update() {
  if (!knob) return;
  knob->x = sticks.moveX() * knobTravel;
  knob->y = -sticks.moveY() * knobTravel;  // screen y grows downwards
}

void TouchControls::OnDisable() {
  sticks.clear();
  if (knob) knob->x = knob->y = 0;
}

}  // namespace pm
