// The progress bar of a loading panel. Nothing reports real progress (a load happens within one
// frame), so the bar fills over the panel's known span of game time, from empty each time the
// panel is shown; frozen time holds it, as it holds the gate behind it.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class LoadingBarFill : public Component {
  PM_COMPONENT(LoadingBarFill)
 public:
  double span = 2;  // seconds of game time from empty to full

  void OnEnable() override;
  void Update() override;
};

}  // namespace pm
