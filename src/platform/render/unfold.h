// A model that changes shape by moving its parts: each part goes from one pose (place, size) to
// another over `duration` seconds from when the model is switched on, flipping over on the way,
// as a car unfolds into a robot or folds back. Only looks: it moves and scales the parts' own
// objects, whose renderers are unit shapes scaled to the pose's size.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class Unfold : public Component {
  PM_COMPONENT(Unfold)
 public:
  struct Pose {
    Vec3 at{}, size{};
  };
  struct Part {
    ObjRef object{};
    Pose from{}, to{};
    float flip = 0;   // degrees about its side axis at the middle of the change, back to 0 at the end
    float delay = 0;  // share of the duration before this part sets off (the parts move in turn)
  };
  float duration = 2;
  std::vector<Part> parts;

  // 0 when switched on, 1 when the change is over.
  float progress() const;
  void OnEnable() override;
  void Update() override;

 private:
  void pose(float k);
  double started_ = 0;
};

}  // namespace pm
