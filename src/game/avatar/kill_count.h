// The kill counting shared by the projectile handlers: the running mission is read from the name
// of the active counter label ("Level-2Text" ... of the missions that count kills); any other
// label counts nothing.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

// The mission number a counter label's name stands for, or 0.
int missionOfCounterLabel(Engine& engine, const GameObject* label);

// Counts one kill for the mission of `label`: the class-wide count goes up, the controller's
// label for that mission shows it, the hit zone is destroyed, the projectile after `delay`
// seconds, and the mission completes when the count reaches its target. Nothing for other labels.
void countProjectileKill(Engine& engine, ObjRef label, ObjRef hitZone, ObjRef projectile, double delay);

}  // namespace pm
