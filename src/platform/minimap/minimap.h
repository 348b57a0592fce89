// The minimap package: a minimap and a compass, each following a target (the car or the robot).
// The windowed game draws them from these fields.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class Minimap : public Component {
  PM_COMPONENT(Minimap)
 public:
  ObjRef target;
  float zoom = 60;  // world units across the map
};

class Compass : public Component {
  PM_COMPONENT(Compass)
 public:
  ObjRef target;
  // The target's heading in degrees, 0 along +z, clockwise; 0 without a target.
  float heading() const;
};

}  // namespace pm
