// The menus' row of the rewards table: "LevelUnlocks" writes "earncoins:" and unlocks the next
// mission on the level-selection screen, when that screen is loaded.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

void addMenuRewards(Engine& engine);

}  // namespace pm
