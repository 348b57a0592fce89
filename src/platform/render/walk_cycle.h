// Legs and arms that swing as their figure walks: each limb is a pivot (a hip or a shoulder) whose
// child shape hangs below it; the pivots swing about their side axis with the figure's speed over
// the ground, opposite legs and arms in opposite phase, and come to rest, with a slight sway, when
// it stands. Only looks: it turns the pivots and nothing the game reads, so a walker far from the
// eye or behind it keeps its pose until it comes into view.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class WalkCycle : public Component {
  PM_COMPONENT(WalkCycle)
 public:
  struct Limb {
    ObjRef pivot;
    float phase = 0;   // radians: 0 and pi for the two sides
    float swing = 30;  // degrees at full stride
  };
  std::vector<Limb> limbs;
  float stride = 1.4f;     // units covered by one whole cycle
  float fullSpeed = 1.5f;  // units per second at which the swing is whole

  float cycle() const { return cycle_; }  // radians so far
  float speed() const { return speed_; }  // over the ground, units per second, smoothed
  void Update() override;

 private:
  Vec3 last_;
  bool started_ = false;
  float cycle_ = 0, speed_ = 0, idle_ = 0;
};

}  // namespace pm
