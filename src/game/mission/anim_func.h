// Watches the revive dialog's draining bar: when its fill is exactly 0 the mission is failed,
// once.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class LevelManagers;

class AnimFunc : public Component {
  PM_COMPONENT(AnimFunc)
 public:
  ObjRef NoVideoAvailableDialogue;
  ObjRef RewardedVideoDialogue;
  Ref<LevelManagers> lm;

  void Start() override;
  void Update() override;
  void DialoguesOff();
};

}  // namespace pm
