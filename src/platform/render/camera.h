// A view into the scene. The frame is drawn from the main camera.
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
};

}  // namespace pm
