// An enemy's armour: plates over the core that carries its hit zones. A bullet whose way meets a
// plate before the core sparks on it with a ping, flashes the character white and, at most every
// `staggerEvery` seconds, staggers it: knocked back a little, its body leaning away, its wind-up
// broken off. It never reaches the core. The chest plate opens while the character winds up to
// fire, its core glowing through: then the chest is open to shots from the front too. Plates are
// triggers, so the car still runs into the core.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class Armour : public Component {
  PM_COMPONENT(Armour)
 public:
  std::vector<ObjRef> plates;       // each with a BoxCollider that gives its size
  ObjRef chest;                     // one of the plates: slides up for a wind-up
  ObjRef glow;                      // shown while the chest is open
  ObjRef body;                      // leans back in a stagger
  Template spark;                   // where a bullet meets a plate
  std::shared_ptr<AudioClip> ping;  // played there: steel, not the core's hit
  float staggerEvery = 1;           // seconds
  float knockback = 0.4f;           // metres
  float staggerTime = 0.3f;         // seconds the lean takes to settle
  int hits = 0, staggers = 0;

  // Where a shot from `from` along `dir` (unit length) meets a plate before it enters the box of
  // `zone` (none: any plate it meets); nullopt when the zone comes first or no plate is met.
  std::optional<Vec3> shields(Vec3 from, Vec3 dir, const GameObject* zone) const;
  // A bullet met a plate at `at`, flying along `dir`.
  void Hit(Vec3 at, Vec3 dir);
  void setOpen(bool open);
  bool isOpen() const { return open_; }
  bool staggering() const;
  void Update() override;

 private:
  double lastStagger_ = -1e9;
  bool open_ = false;
  float openness_ = 0;
  Vec3 chestHome_;
  bool homeKnown_ = false;
  Vec3 lean_;  // the stagger's lean axis
};

}  // namespace pm
