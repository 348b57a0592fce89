// The settings screen's values against the program's options: the screen starts from the options
// (command line over configuration file), and each change goes back into them, into the engine's
// mix and render settings, into the configuration file at once, and to `apply` for what else the
// program itself draws with.
#pragma once

#include <functional>

#include "app/options.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

// `options` must outlive the engine's use of the settings. The file is written in play, and in a
// scenario run only when --config named it, so that test runs never share a player's file.
void connectPlayerSettings(Engine& engine, Options& options, bool scripted,
                           std::function<void(const Options&)> apply);

}  // namespace pm
