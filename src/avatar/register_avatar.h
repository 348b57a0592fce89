// What the avatar and combat code need of the engine: the tags they look objects up by, and the
// game's rule for the shooter kit's player health (at zero the mission fails).
#pragma once

#include "platform/engine/engine.h"

namespace pm {

void registerAvatar(Engine& engine);

}  // namespace pm
