// The shooter kit's character damage: hit points, and at zero a rag-doll death. The game hooks
// the death through `onKill`: before the kit's own handling it counts the kill for the mission.
#pragma once

#include <functional>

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

  // Filled by the game when it registers; runs guarded, once per death, before the rag-doll.
  static inline std::function<void(CharacterDamage&)> onKill;
};

}  // namespace pm
