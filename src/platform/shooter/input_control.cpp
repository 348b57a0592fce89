#include "platform/shooter/input_control.h"

namespace pm {

PM_DEFINE_COMPONENT(InputControl, ::pm::Component, [](auto&) {})

}  // namespace pm
