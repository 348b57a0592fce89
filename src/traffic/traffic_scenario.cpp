/*
 * Adds a mover's live state to scenario show lines: the callback looks for each controller on the
 * object and writes its fields to the JSON, leaving out those of a controller it lacks.
 */
#include "traffic/traffic_scenario.h"

#include "traffic/s_pedestrain_controller.h"
#include "traffic/s_traffic_car_controller.h"

namespace pm {

void registerTrafficShowFields(ScenarioRunner& runner) {
  runner.addShowFields([](const GameObject& g, nlohmann::json& f) {
    if (auto car = g.getComponent<S_Traffic_CarController>()) {
      f["isBreaking"] = car->isBreaking;
      f["inRadius"] = car->inRadius;
      f["currentNode"] = car->currentNode;
    }
    if (auto walker = g.getComponent<S_PedestrainController>()) {
      f["isStop"] = walker->isStop;
      f["intrigger"] = walker->intrigger;
      f["currentNode"] = walker->currentNode;
    }
  });
}

}  // namespace pm
