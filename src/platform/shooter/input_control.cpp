/*
 * Registers the input control, whose few methods are defined inside its class.
 */
#include "platform/shooter/input_control.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(InputControl, ::pm::Component, [](auto&) {})

}  // namespace pm
