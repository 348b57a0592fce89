// How a knocked-down pedestrian's rag doll looks as it goes down: the figure, standing on its
// feet where it was hit, topples over along the doll's length (the way it was pushed) in
// `seconds`, faster and faster as a falling body does, arms flung out and legs loose, and lies
// on the street. Only looks: it turns the doll's drawn parts, never its body or collider.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class FallOver : public Component {
  PM_COMPONENT(FallOver)
 public:
  ObjRef figure;             // the drawn figure, its origin at the feet
  std::vector<ObjRef> arms;  // shoulder pivots, left then right
  std::vector<ObjRef> legs;  // hip pivots, left then right
  float seconds = 0.4f;      // from standing to lying
  float towards = 1;         // +1: falls towards the doll's +z, -1: towards -z
  float length = 1.8f;       // the figure's height: lying, it covers the doll's length
  float lyingHeight = 0.2f;  // of the feet above the street when lying (the body's thickness)

  // 0 standing .. 1 lying.
  float fallen() const { return fallen_; }
  void Update() override;

 private:
  double born_ = -1;
  float fallen_ = 0;
};

}  // namespace pm
