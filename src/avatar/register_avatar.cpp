/*
 * Registers the listed tags with the engine and installs the zero-health handler, which does
 * nothing while LevelManagers::ls is unset when health runs out.
 */
#include "avatar/register_avatar.h"

#include "mission/level_managers.h"
#include "platform/shooter/player_health.h"

namespace pm {

void registerAvatar(Engine& engine) {
  for (const char* tag : {"Flesh", "Roads", "traffic", "BulletCollide", "L1_Complete", "Count", "RobotGun", "Missile",
                          "Gun1", "Gun2"}) {
    engine.registerTag(tag);
  }
  PlayerHealth::onHealthZero = [](PlayerHealth&) {
    if (LevelManagers::ls) LevelManagers::ls->RobotHealthOut();
  };
}

}  // namespace pm
