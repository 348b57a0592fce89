// The city's last safety net below its border walls: anything with a physics body that still
// falls below the street (a projectile, a rag doll, a car pushed through) is dealt with a few
// times a second. The player's car and robot and the traffic are put back on the nearest road,
// standing still; anything else is removed.
#pragma once

#include "platform/engine/engine.h"

namespace pm::gameplay {

class CityEdge : public Component {
  PM_COMPONENT(CityEdge)
 public:
  float floorY = -5;    // below the street: fallen through
  float roadGrid = 40;  // the roads run along the multiples of this in x and z
  float extent = 320;   // from 0 to this in x and z
  int returned = 0, removed = 0;

  void FixedUpdate() override;
  // The point of the road grid nearest to `p`, on the street.
  Vec3 nearestRoad(Vec3 p) const;

 private:
  int steps_ = 0;
};

}  // namespace pm::gameplay
