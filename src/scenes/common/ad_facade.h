// The channel ad facade's scene tree, shared by the scenes that carry it: the facade object
// "AdEmpty" with its canvas, the reward and loop dialogs and the two loading panels.
#pragma once

#include "game/ads/channel/ad_empty.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

// Builds the tree (dialogs and loading panels inactive) and returns the facade's object. Each
// loading panel has a bar "Bar" that fills over the gate's two seconds.
GameObject& buildAdFacade(Engine& engine);

// The facade a scene's own buttons should call. A copy built while an earlier one lives removes
// itself on creation, so bindings go to the live one; in the first scene that is the copy itself.
Ref<AdEmpty> sceneFacade(Engine& engine, const GameObject& built);

}  // namespace pm
