/*
 * A one-way switch: entering enables the assigned collider, and nothing here disables it again.
 */
#include "game/avatar/edge_climb_trigger.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(EdgeClimbTriggerActivate, ::pm::Component, [](auto&) {})

void EdgeClimbTriggerActivate::OnTriggerEnter(const Contact&) {
  triggerToActivate->setEnabled(true);
}

}  // namespace pm
