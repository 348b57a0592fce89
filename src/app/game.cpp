#include "app/game.h"

#include "scenes/demo/demo_scene.h"

namespace pm {

void registerGame(Engine& engine) {
  // The game's own scenes replace the demo as build scene 0 once they exist.
  registerDemoScene(engine);
}

void registerScenarioCommands(ScenarioRunner&) {}

}  // namespace pm
