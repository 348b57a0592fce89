/*
 * Registers the jump button's press and release as operations callable by name.
 */
#include "kits/shooter/input_control.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(InputControl, ::pm::Component, [](auto& c) {
  c.op("JumpDown", &InputControl::JumpDown);
  c.op("JumpUp", &InputControl::JumpUp);
})

}  // namespace pm
