// The mediation settings and start-up component, placed in the first scene that needs ads. The
// first one to become active hands the credentials to the SDK and subscribes its events; the first
// one to start initialises the SDK and survives scene loads. Every one that starts sets the banner
// position, so the last to start decides it. It passes validated rewards to the rewarded-video
// button that asked for them and tells the SDK when the app is paused or resumed.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"
#include "platform/mediation/mediation_sdk.h"

namespace pm {

class S_Rewardedvideo;

enum class Banner_Pos { Top = 0, Bottom = 1 };

class S_AdsSetting : public Component {
  PM_COMPONENT(S_AdsSetting)
 public:
  // Class-wide state of the run.
  static Ref<S_Rewardedvideo> reward_obj;  // the component that asked for the last rewarded video
  static bool init;                        // credentials handed over and events subscribed
  static bool Setting_Instant;             // SDK initialised
  static Banner_Pos Ban_Pos;               // the banner position in force

  // Empty: taken from the game's mediation configuration when the component wakes.
  std::string App_ID;
  std::string Client_Key;
  Banner_Pos Banner_Position = Banner_Pos::Top;

  // "Top", "Bottom", or empty for any other value; logs the position first.
  static std::string GetBannerPosition(Engine& engine);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void OnMediationConfigLoaded();
  void OnMediationConfigFailToLoad(std::string error);
  void OnAdAvailable(const MediationAdEvent& event);
  void OnRewardVideoValidated(const MediationReward& reward);

  // Test fixtures start each run afresh, as a new launch of the app would.
  static void ResetClassState();

 private:
  // Forms of the event handlers that named calls can reach.
  void adAvailableOp(std::string adType);
  void rewardValidatedOp(bool valid);

  bool initialisedHere_ = false;
};

}  // namespace pm
