// The shooter kit's player health: the robot's hit points, which enemy attacks take away and a
// revive gives back in full. The kit names no game code: when the health reaches zero it announces
// ShooterEvents::healthZero (the game fails the mission).
#pragma once

#include "platform/engine/engine.h"

namespace pm {

class PlayerHealth : public Component {
  PM_COMPONENT(PlayerHealth)
 public:
  float maxHealth = 100;
  float health = 100;

  float fraction() const;
  bool down() const { return health <= 0; }
  // Nothing happens while the player is switched off (the car form), once it is down, or for
  // an amount that is not a positive number.
  void TakeDamage(float amount);
  void Restore();
};

}  // namespace pm
