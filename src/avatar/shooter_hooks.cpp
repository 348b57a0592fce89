/*
 * Assigns the shooter kit's class-wide hooks with lambdas that capture nothing, so mission objects
 * are looked up when a hook fires, not when it is installed. onStart must have run for a player
 * before onGoal, which uses the lms it stored.
 */
#include "avatar/shooter_hooks.h"

#include <string>

#include "mission/level_managers.h"
#include "platform/engine/engine.h"
#include "platform/shooter/character_damage.h"
#include "platform/shooter/fps_player.h"
#include "platform/shooter/player_health.h"

namespace pm {

void hookShooterKit() {
  CharacterDamage::onKill = [](CharacterDamage& dead) {
    LevelManagers::Count = LevelManagers::Count + 1;
    LevelManagers::ls->RobotKillCount(LevelManagers::Count);
    dead.log("LevelManagerCount==" + std::to_string(LevelManagers::Count));
  };
  FPSPlayer::onStart = [](FPSPlayer& p) { p.lms = p.engine().findObjectOfType<LevelManagers>(); };
  FPSPlayer::onGoal = [](FPSPlayer& p) { p.lms->onComplete(); };
  // At zero health the mission fails.
  PlayerHealth::onHealthZero = [](PlayerHealth&) {
    if (LevelManagers::ls) LevelManagers::ls->RobotHealthOut();
  };
}

}  // namespace pm
