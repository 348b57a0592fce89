#include "avatar/register_avatar.h"

namespace pm {

void registerAvatar(Engine& engine) {
  for (const char* tag : {"Flesh", "Roads", "traffic", "BulletCollide", "L1_Complete", "Count", "RobotGun", "Missile",
                          "Gun1", "Gun2"}) {
    engine.registerTag(tag);
  }
}

}  // namespace pm
