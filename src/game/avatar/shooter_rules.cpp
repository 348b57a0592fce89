/*
 * Links three shooter-kit events to the mission controller. The connections are stored in an
 * engine extension, so calling connectShooterRules again assigns over the same three slots.
 */
#include "game/avatar/shooter_rules.h"

#include <string>

#include "game/mission/level_managers.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/fps_player.h"
#include "kits/shooter/player_health.h"
#include "kits/shooter/shooter_events.h"
#include "platform/engine/engine.h"

namespace pm {

namespace {
// The connections live with the engine they were made on.
struct ShooterRules : EngineExtension {
  explicit ShooterRules(Engine&) {}
  Connection killed, goal, healthZero;
};
}  // namespace

void connectShooterRules(Engine& engine) {
  ShooterEvents& events = engine.extension<ShooterEvents>();
  ShooterRules& rules = engine.extension<ShooterRules>();
  rules.killed = events.killed.connect([](CharacterDamage& dead) {
    // This is the same class-wide count that projectile kills raise. It goes up first, so a count
    // of 4 is reported as 5.
    LevelManagers::Count = LevelManagers::Count + 1;
    LevelManagers::ls->RobotKillCount(LevelManagers::Count);
    dead.log("LevelManagerCount==" + std::to_string(LevelManagers::Count));
  });
  // The robot's player completes the mission it plays in.
  rules.goal = events.goalReached.connect(
      [](FPSPlayer& player) { player.engine().findObjectOfType<LevelManagers>()->onComplete(); });
  // Health can reach zero while no mission controller is set; the event is then ignored.
  rules.healthZero = events.healthZero.connect([](PlayerHealth&) {
    if (LevelManagers::ls) LevelManagers::ls->RobotHealthOut();
  });
}

}  // namespace pm
