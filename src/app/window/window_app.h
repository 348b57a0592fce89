// The windowed game: an SDL2 window with an OpenGL ES 3.0 context, keyboard and mouse input, and
// either a scenario run at the headless fixed frame (with a `screenshot FILE` command) or play at
// real time.
#pragma once

#include "app/options.h"

namespace pm {

// Runs the program in a window; returns its exit code.
int runWindowed(const Options& options);

}  // namespace pm
