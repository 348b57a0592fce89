// The drivable car's own component: keeps the robot's player object riding along with the car,
// and finishes mission 1 when the car reaches the police station's goal trigger.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class LevelManagers;

class Vehicle : public Component {
  PM_COMPONENT(Vehicle)
 public:
  ObjRef FPS;  // the robot form's player object
  Ref<LevelManagers> lm;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace pm
