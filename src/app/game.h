// Puts the game together on an engine: tags, scenes in build order, templates, and the scenario
// commands that later layers add.
#pragma once

#include <memory>

#include "app/options.h"
#include "platform/audio/audio_recorder.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine_fwd.h"
#include "platform/scenario/scenario_runner.h"

namespace pm {

void registerGame(Engine& engine, const Options& options);
void registerScenarioCommands(ScenarioRunner& runner);

// The options' volume, music volume and mute as the engine's MixSettings, which every mixer follows.
void applyMixOptions(Engine& engine, const Options& options);
// For --audio-file: records the run's sound; null (and the reason on standard error) when the
// file cannot be written.
std::unique_ptr<AudioRecorder> recordAudio(Engine& engine, const Options& options);

}  // namespace pm
