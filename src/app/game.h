// Puts the game together on an engine: tags, scenes in build order, templates, and the scenario
// commands that later layers add.
#pragma once

#include "app/options.h"
#include "platform/engine/engine_fwd.h"
#include "platform/scenario/scenario_runner.h"

namespace pm {

void registerGame(Engine& engine, const Options& options);
void registerScenarioCommands(ScenarioRunner& runner);

}  // namespace pm
