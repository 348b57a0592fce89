// A character that flashes white for a moment when it takes damage (or is told to), so a hit reads at a
// glance: it watches its CharacterDamage's hit points and, when they drop, paints every renderer under it
// white for `duration` seconds, then gives each its own colour back. Only looks.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class HitFlash : public Component {
  PM_COMPONENT(HitFlash)
 public:
  float duration = 0.1f;
  Color flash = Color::white();

  bool flashing() const { return until_ >= 0; }
  // Flashes at the next update without any damage taken (a hit on armour).
  void flashNow() { pending_ = true; }
  void Update() override;
  void OnDisable() override;

 private:
  void restore();
  struct Saved {
    ObjRef object;
    Color color;
  };
  std::vector<Saved> saved_;
  float lastHitPoints_ = -1;
  bool pending_ = false;
  double until_ = -1;
};

}  // namespace pm
