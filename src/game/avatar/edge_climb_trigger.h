// Switches a collider on when anything enters this object's trigger (a ledge the robot can then
// stand on).
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/physics/collider.h"

namespace pm {

class EdgeClimbTriggerActivate : public Component {
  PM_COMPONENT(EdgeClimbTriggerActivate)
 public:
  Ref<BoxCollider> triggerToActivate;

  void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace pm
