// An explosion built from Particles: a flash of light for a tenth of a second (a bright ball on the
// street and a point light that lights the street round it), a fireball of about fifty puffs let out over
// 0.1 s that swell and go from white-hot through orange to soot in about a second, debris thrown
// out tumbling that bounces on the street and lies there, smoke that rises and thins over the
// seconds after, and a scorch mark on the street that fades by the end. Only looks. On low detail
// (RenderSettings) the fireball has half its puffs and the flash no light.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"

namespace pm {

struct ExplosionLook {
  float size = 4;      // the flash's width, units; everything else scales with it
  float lifetime = 4;  // seconds, the Particles' own (whoever spawns it destroys it then)
  int fire = 50;       // fireball puffs
  int debris = 8;      // pieces thrown out
  int smoke = 8;       // puffs of smoke
  bool scorch = true;  // a mark on the street
  unsigned seed = 1;   // varies the throw from one kind of explosion to another
};

// The root (named `name`) stands where the blast is; its children are "Flash" (with the light),
// "Core", "Fire", "Debris", "Smoke" and "Scorch".
GameObject& makeExplosion(Engine& engine, const std::string& name, const ExplosionLook& look);

}  // namespace pm
