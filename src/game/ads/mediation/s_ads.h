// The mediation ad service: one instance for the whole run, found or created on first use and kept
// across scene loads. It shows interstitials (or a non-rewarded video in their place), rewarded
// videos and the banner through the mediation SDK, with the placement tag "default". The stored
// ad-free flag suppresses everything but rewarded videos and hiding the banner.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/mediation/mediation_sdk.h"

namespace pm {

class S_Ads : public Component {
  PM_COMPONENT(S_Ads)
 public:
  static constexpr const char* kPlacement = "default";

  static Ref<S_Ads> _instance;  // the single live service

  // The service of `engine`: the remembered one, else one found in the loaded scenes, else a new
  // object "S_Ads" that survives scene loads.
  static S_Ads& instance(Engine& engine);
  // Read at each request: the flag may change while the app runs.
  static bool adFree(Engine& engine);
  static MediationSdk& sdk(Engine& engine);

  void Awake() override;

  void ShowBannerAd();
  void HideBannerAd();
  void Showinterstitial();
  bool ShowRewardedVideo();

  // Test fixtures start each run afresh, as a new launch of the app would.
  static void ResetClassState();
};

}  // namespace pm
