// The minimap package: a minimap and a compass, each following a target (the car or the robot),
// laid out as UI widgets of the HUD. What shows on the map is whatever carries a blip.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui_layout.h"

namespace pm {

class Minimap : public UiWidget {
  PM_COMPONENT(Minimap)
 public:
  ObjRef target;
  float zoom = 60;  // world units across the map

  // Top left, under the control-scheme button: the map, its blips around the target and the
  // target itself in the middle.
  void layout(const UiView& view, std::vector<UiItem>& out) const override;
};

// Marks an object for the minimap (a traffic car, an enemy, the goal) in a colour.
class MinimapBlip : public Component {
  PM_COMPONENT(MinimapBlip)
 public:
  Color color = Color::white();
};

class Compass : public UiWidget {
  PM_COMPONENT(Compass)
 public:
  ObjRef target;
  // The target's heading in degrees, 0 along +z, clockwise; 0 without a target.
  float heading() const;

  // Right of where the map sits.
  void layout(const UiView& view, std::vector<UiItem>& out) const override;
};

}  // namespace pm
