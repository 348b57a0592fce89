/*
 * Keeps the player's health between damage and revival. TakeDamageFrom relies on TakeDamage to
 * accept or refuse a hit, then compares the health before and after to decide whether to record
 * it.
 */
#include "platform/shooter/player_health.h"

#include <algorithm>
#include <cmath>

#include "platform/shooter/shooter_events.h"

namespace pm {

PM_DEFINE_COMPONENT(PlayerHealth, ::pm::Component, [](auto& c) {
  c.op("TakeDamage", &PlayerHealth::TakeDamage);
  c.op("Restore", &PlayerHealth::Restore);
})

float PlayerHealth::fraction() const {
  return maxHealth > 0 ? std::clamp(health / maxHealth, 0.0f, 1.0f) : 0.0f;
}

void PlayerHealth::TakeDamage(float amount) {
  // Refusing damage once down also means healthZero is announced once per fall to zero, until
  // Restore.
  if (!std::isfinite(amount) || amount <= 0 || down() || !gameObject().activeInHierarchy()) return;
  health = std::max(0.0f, health - amount);
  if (down()) engine().extension<ShooterEvents>().healthZero.emitFrom(*this, "TakeDamage", *this);
}

void PlayerHealth::TakeDamageFrom(float amount, Vec3 source) {
  const float before = health;
  TakeDamage(amount);
  if (health >= before) return;  // not taken: off, down already, or no amount
  // Numbers start at 1, so a reader can start from 0. The amount is the health really lost: a hit
  // of 12 on 5 health records 5.
  recent_.push_back({++hits_, source, before - health});
  if (recent_.size() > kRecentHits) recent_.pop_front();
}

void PlayerHealth::Restore() {
  health = maxHealth;
}

}  // namespace pm
