// The shooter kit's character damage: hit points, and at zero a rag-doll death. The game hooks
// the death: before the kit's own handling it counts the kill for the mission.
#pragma once

#include "platform/engine/engine.h"

namespace pm {

class CharacterDamage : public Component {
  PM_COMPONENT(CharacterDamage)
 public:
  float hitPoints = 100;
  Template Ragdoll;  // spawned in the character's place
  bool dead = false;

  void ApplyDamage(float amount);
  void Die();

 private:
  void killHook();
};

}  // namespace pm
