// What scenarios see of traffic: a `show` line carries a car's hold, zone and node and a
// pedestrian's stop, trigger and node; `expect near PATH X Y Z DISTANCE` checks where an object
// is, and `expect traffic PATH FIELD VALUE` one of those fields, so that traffic can be checked
// from the scenario alone.
#pragma once

#include "platform/scenario/scenario_runner.h"

namespace pm {

void registerTrafficShowFields(ScenarioRunner& runner);

}  // namespace pm
