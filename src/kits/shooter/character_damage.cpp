/*
 * Takes damage off hit points and, once they run out, runs a one-time death that ends with the
 * object inactive.
 */
#include "kits/shooter/character_damage.h"

#include "kits/shooter/shooter_events.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(CharacterDamage, ::pm::Component, [](auto& c) {
  c.op("ApplyDamage", &CharacterDamage::ApplyDamage);
  c.op("Die", &CharacterDamage::Die);
})

void CharacterDamage::ApplyDamage(float amount) {
  if (dead) return;
  hitPoints -= amount;
  if (hitPoints <= 0) Die();
}

void CharacterDamage::Die() {
  if (dead) return;
  // Set before the signal, so a listener that calls Die again returns at once.
  dead = true;
  engine().extension<ShooterEvents>().killed.emitFrom(*this, "killed", *this);
  GameObject& self = gameObject();
  if (!Ragdoll.empty()) engine().spawn(Ragdoll, self.position(), self.rotation());
  self.setActive(false);
}

}  // namespace pm
