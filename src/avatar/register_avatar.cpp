#include "avatar/register_avatar.h"

#include "mission/level_managers.h"
#include "platform/shooter/character_damage.h"
#include "platform/shooter/fps_player.h"

namespace pm {

void registerAvatar(Engine& engine) {
  for (const char* tag : {"Flesh", "Roads", "traffic", "BulletCollide", "L1_Complete", "Count", "RobotGun", "Missile",
                          "Gun1", "Gun2"}) {
    engine.registerTag(tag);
  }
  // The shooter kit's hooks: its rag-doll deaths count towards the mission like the projectile
  // kills, and its player's goal completes the mission.
  CharacterDamage::onKill = [](CharacterDamage& dead) {
    LevelManagers::Count = LevelManagers::Count + 1;
    LevelManagers::ls->RobotKillCount(LevelManagers::Count);
    dead.log("LevelManagerCount==" + std::to_string(LevelManagers::Count));
  };
  FPSPlayer::onStart = [](FPSPlayer& p) { p.lms = p.engine().findObjectOfType<LevelManagers>(); };
  FPSPlayer::onGoal = [](FPSPlayer& p) { p.lms->onComplete(); };
}

}  // namespace pm
