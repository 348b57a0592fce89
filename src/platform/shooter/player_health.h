// The shooter kit's player health: the robot's hit points, which enemy attacks take away and a
// revive gives back in full. The kit names no game code: the game fills two hooks, one run on
// every hit (feedback) and one run once when the health reaches zero (the mission's failure).
#pragma once

#include <functional>

#include "platform/engine/engine.h"

namespace pm {

class PlayerHealth : public Component {
  PM_COMPONENT(PlayerHealth)
 public:
  float maxHealth = 100;
  float health = 100;
  std::function<void(float amount)> onHit;  // after the health went down by `amount`
  std::function<void()> onHealthZero;       // once per fall to zero, until Restore

  float fraction() const;
  bool down() const { return health <= 0; }
  // Nothing happens while the player is switched off (the car form), once it is down, or for
  // an amount that is not a positive number.
  void TakeDamage(float amount);
  void Restore();
};

}  // namespace pm
