// Where a UI element sits on the screen, in reference units of a 1280 x 720 screen scaled to the
// window: a point of its parent's rectangle (the anchor, 0..1 from the top left), the point of its
// own rectangle put there (the pivot), an offset and a size. A size of 0 stretches over the parent
// in that direction. Elements without one are laid out by the window.
#pragma once

#include "platform/engine/component.h"

namespace pm {

class UiPlacement : public Component {
  PM_COMPONENT(UiPlacement)
 public:
  float anchorX = 0.5f, anchorY = 0.5f;
  float pivotX = 0.5f, pivotY = 0.5f;
  float x = 0, y = 0;
  float width = 0, height = 0;

  // Anchor and pivot at the same point: the usual case of a corner, an edge or the centre.
  UiPlacement& at(float ax, float ay, float w, float h, float dx = 0, float dy = 0);
};

}  // namespace pm
