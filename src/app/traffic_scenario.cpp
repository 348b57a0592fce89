/*
 * Lets a scenario see and check traffic objects. One function gathers the car and walker state of
 * an object as JSON, and both the show output and the "traffic" expectation read it, so a field
 * added there reaches both. The "near" expectation works on position alone and needs neither
 * component.
 */
#include "app/traffic_scenario.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "game/traffic/s_pedestrain_controller.h"
#include "game/traffic/s_traffic_car_controller.h"
#include "platform/engine/engine.h"

namespace pm {

namespace {
nlohmann::json trafficFields(const GameObject& g) {
  nlohmann::json f = nlohmann::json::object();
  if (auto car = g.getComponent<S_Traffic_CarController>()) {
    f["isBreaking"] = car->isBreaking;
    f["inRadius"] = car->inRadius;
    f["currentNode"] = car->currentNode;
  }
  // An object with both components reports the walker's currentNode, since this block runs second
  // and writes the same key.
  if (auto walker = g.getComponent<S_PedestrainController>()) {
    f["isStop"] = walker->isStop;
    f["intrigger"] = walker->intrigger;
    f["currentNode"] = walker->currentNode;
  }
  return f;
}

// Two decimals are for reading only: 1.004 prints as 1.00, while "near" compares the unrounded
// position.
std::string where(Vec3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}
}  // namespace

void registerTrafficShowFields(ScenarioRunner& runner) {
  runner.addShowFields([](const GameObject& g, nlohmann::json& f) {
    const nlohmann::json fields = trafficFields(g);
    // Merged key by key, so fields already in f stay unless they share a name.
    for (auto& [key, value] : fields.items()) f[key] = value;
  });

  auto numbers = [](const ScenarioRunner::Args& a) -> std::string {
    // Starts at 1 because argument 0 is the object's name; an empty result means no complaint.
    for (size_t i = 1; i < a.size(); ++i) {
      if (!ScenarioRunner::number(a[i].text)) return "\"" + a[i].text + "\" is not a number";
    }
    return {};
  };
  runner.addExpectation("near", {5, 5, numbers, [&runner](const ScenarioRunner::Args& a) {
                                   const GameObject& g = *runner.first(a[0].text);
                                   const Vec3 want{static_cast<float>(*ScenarioRunner::number(a[1].text)),
                                                   static_cast<float>(*ScenarioRunner::number(a[2].text)),
                                                   static_cast<float>(*ScenarioRunner::number(a[3].text))};
                                   const double within = *ScenarioRunner::number(a[4].text);
                                   const Vec3 at = g.position();
                                   // The limit itself passes: an object at (3, 4, 0) is near 0 0 0
                                   // within 5.
                                   runner.expectation(
                                       distance(at, want) <= within,
                                       "near " + a[0].text + " " + where(want) + " " + a[4].text, where(at));
                                 }});
  runner.addExpectation(
      "traffic", {3, 3, nullptr, [&runner](const ScenarioRunner::Args& a) {
                    const GameObject& g = *runner.first(a[0].text);
                    const nlohmann::json f = trafficFields(g);
                    if (!f.contains(a[1].text)) {
                      runner.bad("\"" + a[0].text + "\" has no traffic field \"" + a[1].text + "\"");
                    }
                    const nlohmann::json& value = f[a[1].text];
                    const std::string seen = value.dump();
                    // Compares JSON text exactly, so a boolean must be written true or false, and
                    // 3 does not match 3.0.
                    runner.expectation(seen == a[2].text,
                                       "traffic " + a[0].text + " " + a[1].text + " " + a[2].text, seen);
                  }});
}

}  // namespace pm
