// The shooter kit's weapons: a list of weapon objects of which one is drawn, stepped on by the
// input control's select-next-weapon request, and hitscan weapons that damage the characters they
// hit while the fire button is held.
#pragma once

#include <vector>

#include "kits/shooter/input_control.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class WeaponManager : public Component {
  PM_COMPONENT(WeaponManager)
 public:
  std::vector<ObjRef> weapons;
  int current = -1;  // none drawn yet
  Ref<InputControl> input;

  void Start() override;
  void Update() override;
  void SelectNext();
};

class HitscanWeapon : public Component {
  PM_COMPONENT(HitscanWeapon)
 public:
  float damage = 25;
  float range = 100;
  float fireInterval = 0.2f;  // seconds between shots while held
  Ref<InputControl> input;
  int shots = 0;

  void Update() override;
  // One shot along the weapon's forward direction; returns whether it hit a character.
  bool Fire();

 private:
  double nextShot_ = 0;
};

}  // namespace pm
