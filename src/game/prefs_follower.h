// Keeps the mission's steering, look and camera in step with the player's settings: the tilt and
// look sensitivities, the aim assist and the shake, changed on the pause panel's settings screen, apply from
// the next frame.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class PrefsFollower : public Component {
  PM_COMPONENT(PrefsFollower)
 public:
  void Update() override;
};

}  // namespace pm
