// The robot form's HUD weapons, one row each: what they fire, their button, the models on the
// robot's eye with the tags its skin change paints them by, where the shot leaves, and their
// sounds. The mission scene's builders (templates, HUD, robot) and the skin change read the rows.
#pragma once

#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/ui/ui_style.h"

namespace pm {

enum class Weapon { Gun, Missile };

// A model of the weapon on the robot's eye: a box whose first child carries the textured mesh,
// textures "<name>_Skin<n>".
struct WeaponModel {
  const char* name;
  const char* skinTag;  // the skin change paints parts of this tag
  Vec3 size;
  Vec3 at;  // on the eye
};

// A HUD button, pinned to the screen's bottom right.
struct WeaponButton {
  const char* name;
  const char* caption;
  UiIcon icon;
  float width, height, dx, dy;
};

struct Sound {
  const char* clip;  // null: none
  double seconds;
};

struct WeaponRow {
  Weapon id;
  const char* projectile;  // the template each shot spawns
  const char* flash;       // spawned at the firing point and carried with it
  WeaponButton button;
  std::vector<WeaponModel> models;
  const char* mount;  // the eye's child the firing point sits on
  Vec3 muzzle;        // the firing point on the mount
  Vec3 aim;           // its rotation, Euler degrees
  Sound shot;         // at each shot
  Sound impact;       // where a projectile of it hits
};

const std::vector<WeaponRow>& weaponRows();
const WeaponRow& weapon(Weapon id);

}  // namespace pm
