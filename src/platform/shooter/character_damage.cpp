/*
 * Takes damage off the hit points and, once they are at zero or below, runs the death in order:
 * the kill is counted, the rag doll spawned, the character switched off.
 */
#include "platform/shooter/character_damage.h"

#include "mission/level_managers.h"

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

// The game's kill hook: the rag-doll deaths count towards the mission like the projectile kills.
void CharacterDamage::killHook() {
  LevelManagers::Count = LevelManagers::Count + 1;
  LevelManagers::ls->RobotKillCount(LevelManagers::Count);
  log("LevelManagerCount==" + std::to_string(LevelManagers::Count));
}

// `dead` is set before the rest, so a repeated call counts no second kill, and BreakUp finds it
// set when setActive(false) disables the object.
void CharacterDamage::Die() {
  if (dead) return;
  dead = true;
  engine().guarded(*this, "kill hook", [&] { killHook(); });
  GameObject& self = gameObject();
  if (!Ragdoll.empty()) engine().spawn(Ragdoll, self.position(), self.rotation());
  self.setActive(false);
}

}  // namespace pm
