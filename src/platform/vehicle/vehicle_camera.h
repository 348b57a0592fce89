// The vehicle package's camera: follows whatever car its target field names, from behind and
// above, turning with it.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class VehicleCamera : public Component {
  PM_COMPONENT(VehicleCamera)
 public:
  ObjRef target;        // the target car
  float distance = 8;   // behind the target
  float height = 3.5f;  // above it
  float follow = 6;     // how fast it catches up, per second

  void Update() override;
};

}  // namespace pm
