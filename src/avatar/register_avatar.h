// What the avatar and combat code need of the engine: the tags they look objects up by.
#pragma once

#include "platform/engine/engine.h"

namespace pm {

void registerAvatar(Engine& engine);

}  // namespace pm
