#include "avatar/weapon_rows.h"

#include <stdexcept>

namespace pm {

const std::vector<WeaponRow>& weaponRows() {
  static const std::vector<WeaponRow> rows = {
      {
          .id = Weapon::Gun,
          .projectile = "Bullet",
          .flash = "MuzzleFlash",
          .button = {"Gun", "开火", UiIcon::Gun, 150, 150, -16, -16},
          .models = {{"Gun1", "Gun1", {0.2f, 0.2f, 0.8f}, {0.5f, -0.3f, 0}},
                     {"Gun2", "Gun2", {0.2f, 0.2f, 0.8f}, {-0.5f, -0.3f, 0}}},
          .mount = "Rifle",
          .muzzle = {0, 0, 0.8f},
          .aim = {90, 0, 0},          // the bullet flies along its up direction
          .shot = {"GunShot", 0.45},  // crack, body and the street's tail
          .impact = {nullptr, 0},
      },
      {
          .id = Weapon::Missile,
          .projectile = "Rocket",
          .flash = "LaunchPuff",
          .button = {"MissileBtn", "导弹", UiIcon::Missile, 120, 120, -182, -16},
          // On the left shoulder, above the arm.
          .models = {{"MissilePod", "Missile", {0.4f, 0.4f, 0.9f}, {-0.7f, 0.75f, -0.5f}}},
          .mount = "MissilePod",
          .muzzle = {0, 0, 1.0f},
          // From the pod high on the left shoulder; each launch turns it to the aim's point.
          .aim = {0, 0, 0},
          .shot = {"MissileLaunch", 0.8},
          .impact = {"Explosion", 1.5},
      },
  };
  return rows;
}

const WeaponRow& weapon(Weapon id) {
  for (const WeaponRow& w : weaponRows()) {
    if (w.id == id) return w;
  }
  throw std::logic_error("a weapon without a row");
}

}  // namespace pm
