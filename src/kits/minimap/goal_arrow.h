// Where the goal is, on the 3D view: while the goal is off screen, an arrow pinned to an inset
// frame on the line from the screen's centre towards it (flipped when it lies behind the camera);
// while it is on screen, an arrow over it pointing down at it. Both carry the distance in metres
// from the minimap's target (the car or the robot).
#pragma once

#include <string>

#include "kits/minimap/minimap.h"
#include "platform/engine/engine_fwd.h"
#include "platform/ui/ui_layout.h"

namespace pm {

class GoalArrow : public UiWidget {
  PM_COMPONENT(GoalArrow)
 public:
  ObjRef goal;
  Ref<Minimap> map;     // its target is where the distance is measured from
  float size = 64;      // reference units
  float inset = 0.18f;  // of the screen's half-size kept clear at its edges
  float aboveGoal = 4;  // metres above the goal's centre the on-screen arrow points at

  void layout(const UiView& view, std::vector<UiItem>& out) const override;
  // "123 m", rounded to whole metres.
  static std::string distanceText(float metres);
};

}  // namespace pm
