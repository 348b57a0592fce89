// The one place where the game's names go onto an engine: every tag its code looks objects up by,
// every template it spawns, and its rules on the shooter kit's events (on this engine only); and
// the one reset of the game's class-wide fields. registerGame calls registerGameContent once,
// before the scenes; a test fixture calls it on its engine and resetGameClassState before and
// after its run.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

void registerGameContent(Engine& engine);

// Every class-wide field of the game back to what a fresh process holds.
void resetGameClassState();

}  // namespace pm
