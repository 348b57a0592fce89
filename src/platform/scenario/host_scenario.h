// Scenario commands that set up the desktop host: `host channel TEXT|none`, `host answer TEXT|none`,
// `host delay SECONDS`, `host missing METHOD`.
#pragma once

#include "platform/scenario/scenario_runner.h"

namespace pm {

void registerHostScenarioCommands(ScenarioRunner& runner);

}  // namespace pm
