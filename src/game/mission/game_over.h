// On the panel that ends a mission: every time the panel is shown it asks for an interstitial.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class GameOver : public Component {
  PM_COMPONENT(GameOver)
 public:
  void OnEnable() override;
};

}  // namespace pm
