// The mission's row of the rewards table: "revivTimer" revives the player after the countdown ran
// out, when a mission controller is loaded; and the mission's time freezes under the no-video
// dialog.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

void addMissionRewards(Engine& engine);

}  // namespace pm
