// The settings screen's values against the program's options: the screen starts from the options
// (command line over configuration file), and each change goes back into them, into the
// configuration file at once, and to whatever plays or draws (`apply`).
#pragma once

#include <functional>

#include "app/options.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class AudioMixer;

// `options` must outlive the engine's use of the settings. The file is written in play, and in a
// scenario run only when --config named it, so that test runs never share a player's file.
void connectPlayerSettings(Engine& engine, Options& options, bool scripted,
                           std::function<void(const Options&)> apply);

// The options' volume (or silence when muted) and music volume on a mixer.
void applyMix(AudioMixer& mixer, const Options& options);

}  // namespace pm
