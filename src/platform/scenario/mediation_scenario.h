// Scenario commands that set up the desktop mediation SDK: what the next configuration, readiness
// and reward will be.
//   mediation config ok | mediation config fail TEXT
//   mediation ready interstitial|video|rewarded yes|no
//   mediation reward valid|invalid|none
#pragma once

#include "platform/scenario/scenario_runner.h"

namespace pm {

void registerMediationScenarioCommands(ScenarioRunner& runner);

}  // namespace pm
