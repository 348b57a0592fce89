// A view into the scene. The frame is drawn from the main camera; without one that is on, from
// the one of highest depth (the first of them).
#pragma once

#include "platform/engine/component.h"

namespace pm {

class Camera : public Component {
  PM_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000;
  bool main = false;
  int depth = 0;
};

}  // namespace pm
