// Behind the menu screens: a street of the city running away from the camera, buildings with
// their windows on both sides, and the police car parked at the right kerb.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm::menu_scenes {

// The point where the street meets the crossing the backdrop starts at; cameras stand near it.
inline constexpr Vec3 kBackdropStreet{40, 0, 40};

void cityBackdrop(Engine& e);

}  // namespace pm::menu_scenes
