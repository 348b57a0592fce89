/*
 * Steps a weapon list on request and fires rays at a limited rate while fire is held. The two
 * components share only InputControl: one consumes its request flag, the other reads its held
 * button.
 */
#include "kits/shooter/weapons.h"

#include "kits/shooter/character_damage.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_world.h"

namespace pm {

PM_DEFINE_COMPONENT(WeaponManager, ::pm::Component,
                    [](auto& c) { c.op("SelectNext", &WeaponManager::SelectNext); })
PM_DEFINE_COMPONENT(HitscanWeapon, ::pm::Component, [](auto& c) { c.op("Fire", &HitscanWeapon::Fire); })

void WeaponManager::Start() {
  if (!input) input = engine().findObjectOfType<InputControl>();
}

void WeaponManager::Update() {
  if (input && input->selectNextWeapon) {
    // Cleared before stepping, so one request moves the list by one weapon.
    input->selectNextWeapon = false;
    SelectNext();
  }
}

void WeaponManager::SelectNext() {
  if (weapons.empty()) return;
  // From -1 the first step gives 0; with three weapons, 2 wraps to 0.
  current = (current + 1) % static_cast<int>(weapons.size());
  for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->setActive(static_cast<int>(i) == current);
}

void HitscanWeapon::Update() {
  bool held = engine().extension<InputState>().held("Fire") || (input && input->fireHeld);
  if (!held || engine().time() < nextShot_) return;
  // Counted from this shot rather than the time it was due, so a slow frame causes no catch-up
  // burst.
  nextShot_ = engine().time() + fireInterval;
  Fire();
}

bool HitscanWeapon::Fire() {
  ++shots;
  GameObject& self = gameObject();
  RaycastOptions options;
  options.ignore = self.root();
  auto hit = engine().extension<PhysicsWorld>().raycast(self.position(), self.forward(), range, options);
  if (!hit) return false;
  Ref<CharacterDamage> target = hit->object->getComponentInParent<CharacterDamage>();
  if (!target) return false;
  target->ApplyDamage(damage);
  return true;
}

}  // namespace pm
