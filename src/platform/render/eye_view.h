// Whether what only shows (a walker's swinging limbs, a car's turning wheels) is worth moving this
// frame: near the frame's eye always, farther off only inside a cone wider than any screen's view
// and short of where a thing is more than a speck in the fog. What is spared keeps its pose and
// takes up the motion again when it comes into view. Without a camera everything counts as seen.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace pm {

// `radius`: how far the thing reaches round `at`, so that one at the cone's edge still counts.
bool inEyesView(Engine& engine, Vec3 at, float radius);

}  // namespace pm
