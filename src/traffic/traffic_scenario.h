// What a scenario's `show` line tells about traffic: a car's hold, zone and node, a pedestrian's
// stop, trigger and node, so that long runs can be checked from the transcript alone.
#pragma once

#include "platform/scenario/scenario_runner.h"

namespace pm {

void registerTrafficShowFields(ScenarioRunner& runner);

}  // namespace pm
