// The game's mission rules on the shooter kit's events of one engine: a character's rag-doll death
// counts towards the running mission like a projectile kill, the robot player at the
// "L1_Complete" goal completes the mission, and the player's health at zero fails it.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

// Connects them on `engine` for as long as it lives; again, it replaces the earlier connections.
void connectShooterRules(Engine& engine);

}  // namespace pm
