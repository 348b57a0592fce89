// The shooter kit's player health: the robot's hit points, which enemy attacks take away and a
// revive gives back in full. The kit names no game code: when the health reaches zero it announces
// ShooterEvents::healthZero (the game fails the mission).
#pragma once

#include <cstdint>
#include <deque>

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
  // The same, from an attacker at `source` (where its shot left), kept among the recent hits.
  void TakeDamageFrom(float amount, Vec3 source);
  void Restore();

  // The last few hits that came from somewhere, each numbered; a HUD keeps the last it showed.
  struct Hit {
    uint64_t number;
    Vec3 source;
    float amount;
  };
  static constexpr size_t kRecentHits = 8;
  const std::deque<Hit>& recentHits() const { return recent_; }

 private:
  std::deque<Hit> recent_;
  uint64_t hits_ = 0;
};

}  // namespace pm
