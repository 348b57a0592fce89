// Makes the scenario runner's contact commands (trigger, stay, exit, collide) reach game code the
// way physics contacts do: both objects, the body's object for a collider on a child, and the
// colliders when the objects have them.
#pragma once

namespace pm {

class ScenarioRunner;

void routeScenarioContacts(ScenarioRunner& runner);

}  // namespace pm
