// The minimap package: a minimap and a compass, each following a target (the car or the robot),
// laid out as UI widgets of the HUD. What shows on the map is whatever carries a blip.
#pragma once

#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/ui/ui_layout.h"

namespace pm {

// A stretch of road on the ground, from a to b (x and z), `width` across.
struct MinimapRoad {
  Vec3 a, b;
  float width = 8;
};

class Minimap : public UiWidget {
  PM_COMPONENT(Minimap)
 public:
  ObjRef target;
  float zoom = 60;                 // world units across the map
  std::vector<MinimapRoad> roads;  // drawn where they cross the map

  // Top left, under the control-scheme button: the map, north up, its blips around the target and
  // the target itself in the middle as an arrow turned to its heading.
  void layout(const UiView& view, std::vector<UiItem>& out) const override;
};

// Marks an object for the minimap (a traffic car, an enemy, the goal) in a colour.
class MinimapBlip : public Component {
  PM_COMPONENT(MinimapBlip)
 public:
  Color color = Color::white();
  // What the player is heading for: off the map, the nearest goal is shown by an arrow at its edge.
  bool goal = false;
};

class Compass : public UiWidget {
  PM_COMPONENT(Compass)
 public:
  ObjRef target;
  bool followView = false;  // turns with the camera the frame is drawn from, not with the target
  // The heading of the view (else the target) in degrees, 0 along +z, clockwise; 0 with neither.
  float heading() const;

  // Right of where the map sits.
  void layout(const UiView& view, std::vector<UiItem>& out) const override;
};

}  // namespace pm
