// The channel ad facade's scene tree, shared by the scenes that carry it: the facade object
// "AdEmpty" with its canvas, the reward and loop dialogs and the two loading panels.
#pragma once

#include "platform/engine/engine.h"

namespace pm {

// Builds the tree (dialogs and loading panels inactive) and returns the facade's object.
GameObject& buildAdFacade(Engine& engine);

}  // namespace pm
