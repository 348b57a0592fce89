/*
 * Registers WheelTouch as a TouchControls component with no operations of its own.
 */
#include "kits/vehicle/wheel_touch.h"

namespace pm {

PM_DEFINE_COMPONENT(WheelTouch, ::pm::TouchControls, [](auto&) {})

}  // namespace pm
