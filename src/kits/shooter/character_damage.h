// The shooter kit's character damage: hit points, and at zero a rag-doll death. The death is
// announced on ShooterEvents::killed before the kit's own handling (the game counts the kill).
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class CharacterDamage : public Component {
  PM_COMPONENT(CharacterDamage)
 public:
  float hitPoints = 100;
  Template Ragdoll;  // spawned in the character's place
  bool dead = false;

  void ApplyDamage(float amount);
  void Die();
};

}  // namespace pm
