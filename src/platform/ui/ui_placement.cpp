/*
 * Pins an element by setting anchor and pivot alike: at(1, 0, ...) joins its top right corner to
 * its parent's.
 */
#include "platform/ui/ui_placement.h"

namespace pm {

PM_DEFINE_COMPONENT(UiPlacement, ::pm::Component, [](auto&) {})

UiPlacement& UiPlacement::at(float ax, float ay, float w, float h, float dx, float dy) {
  anchorX = pivotX = ax;
  anchorY = pivotY = ay;
  width = w;
  height = h;
  x = dx;
  y = dy;
  return *this;
}

}  // namespace pm
