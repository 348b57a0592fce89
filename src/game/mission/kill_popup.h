// What a kill looks like on the HUD: a "+1" by the kill counter that rises and fades (the kill's
// sting is the mission music's). It watches the mission's kill count, so every road to a kill (a shot, a
// missile, the car, the kit's own death) shows it the same way.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class KillPopup : public Component {
  PM_COMPONENT(KillPopup)
 public:
  float showSeconds = 0.8f;
  float rise = 24;  // reference pixels over the showing
  int shown = 0;    // kills shown so far

  void Update() override;

 private:
  int last_ = -1;
  double since_ = -1;
  float baseY_ = 0;
  bool placed_ = false;
};

}  // namespace pm
