// The rewarded-video button: a button calls it with a reward name, and when the mediation SDK
// validates the reward it grants it through the engine's RewardTable: "LevelUnlocks" unlocks the
// next mission on the level-selection screen, "revivTimer" revives the player after the countdown
// ran out. Only the last request counts.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"

namespace pm {

class S_Rewardedvideo : public Component {
  PM_COMPONENT(S_Rewardedvideo)
 public:
  static constexpr const char* kLevelUnlocks = "LevelUnlocks";
  static constexpr const char* kRevive = "revivTimer";

  static std::string Name;  // the reward name of the last request; empty before the first

  ObjRef NovideoAvlaible_Dialog;

  void ShowRewardedVideo(std::string RewardName);
  void RewardSuccess();

  // Test fixtures start each run afresh, as a new launch of the app would.
  static void ResetClassState();
};

}  // namespace pm
