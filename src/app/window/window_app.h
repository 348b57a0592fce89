// The windowed game: an SDL2 window with an OpenGL ES 3.0 context, keyboard and mouse input, and
// either a scenario run at the headless fixed frame (with a `screenshot FILE` command) or play at
// real time.
#pragma once

#include <functional>

#include "app/options.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

// Runs the program in a window; returns its exit code. `setUp` runs once the game is registered
// on the engine (it picks the host, say); false ends the program with exit code 2.
int runWindowed(const Options& options, const std::function<bool(Engine&)>& setUp);

}  // namespace pm
