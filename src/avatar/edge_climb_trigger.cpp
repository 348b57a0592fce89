/*
 * Switches on what triggerToActivate refers to as soon as something enters the trigger.
 */
#include "avatar/edge_climb_trigger.h"

namespace pm {

PM_DEFINE_COMPONENT(EdgeClimbTriggerActivate, ::pm::Component, [](auto&) {})

void EdgeClimbTriggerActivate::OnTriggerEnter(const Contact&) { triggerToActivate->setEnabled(true); }

}  // namespace pm
