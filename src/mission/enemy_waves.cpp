/*
 * Each frame switches on the robots whose kill threshold is reached and drops their entries, along
 * with those whose robot is gone.
 */
#include "mission/enemy_waves.h"

#include <algorithm>

#include "mission/level_managers.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(EnemyWaves, ::pm::Component, [](auto&) {})

void EnemyWaves::Update() {
  std::erase_if(waiting, [](const Waiting& w) {
    if (!w.robot) return true;
    if (LevelManagers::Count < w.afterKills) return false;
    w.robot->setActive(true);
    return true;
  });
}

}  // namespace pm
