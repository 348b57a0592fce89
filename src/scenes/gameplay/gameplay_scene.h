// The mission scene "GamePlay": the city with its traffic, the player's car and robot, the HUD and
// panels, and the catalogue's missions side by side (the mission controller sets up the stored one).
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

void registerGameplayScene(Engine& engine);

}  // namespace pm
