// The police car's details that make a box read as one, for the screens that show it standing
// still: glass, a white roof, bumpers, lamps, tyres and the light bar. They sit in the space of a
// body 1.9 wide, 0.7 high and 4.4 long centred on `parent`, and wear no skin.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

inline constexpr float kCarLookBottom = -0.7f;  // where the tyres meet the ground, below the body's centre

void carLook(Engine& e, ObjRef parent);

}  // namespace pm
