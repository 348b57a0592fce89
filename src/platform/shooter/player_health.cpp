/*
 * Applies damage and revives to the health and reports its fall to zero.
 */
#include "platform/shooter/player_health.h"

#include <algorithm>
#include <cmath>

namespace pm {

PM_DEFINE_COMPONENT(PlayerHealth, ::pm::Component, [](auto& c) {
  c.op("TakeDamage", &PlayerHealth::TakeDamage);
  c.op("Restore", &PlayerHealth::Restore);
})

float PlayerHealth::fraction() const {
  // A maximum of zero or less gives 0 instead of a division by zero.
  return maxHealth > 0 ? std::clamp(health / maxHealth, 0.0f, 1.0f) : 0.0f;
}

void PlayerHealth::TakeDamage(float amount) {
  if (!std::isfinite(amount) || amount <= 0 || down() || !gameObject().activeInHierarchy()) return;
  // Clamped: 5 health hit for 12 ends at 0, not -7.
  health = std::max(0.0f, health - amount);
  if (down() && onHealthZero) onHealthZero(*this);
}

void PlayerHealth::Restore() {
  health = maxHealth;
}

}  // namespace pm
