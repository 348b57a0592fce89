// The menu screens, built in code: "MainMenu" (build scene 0, the first of the program: it brings
// the channel ad facade and the mediation settings), "RobotSelection" and "LevelSelections".
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

// Registers the three screens in build order 0, 1, 2; call it before any other scene.
void registerMenuScenes(Engine& engine);

}  // namespace pm
