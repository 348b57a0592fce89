/*
 * Takes the mediation SDK from credentials to paid-out rewards. Awake completes the credentials,
 * OnEnable hands them over and subscribes the SDK's events, and Start initialises the SDK and
 * fixes the banner position. A loaded configuration then starts the ad loads, and a validated
 * reward travels through the class-wide reward_obj to the button that made the request. The static
 * flags keep a second component from repeating the set-up, while initialisedHere_ marks the
 * instance that did the initialising.
 */
#include "game/ads/mediation/s_ads_setting.h"

#include "game/ads/mediation/mediation_config.h"
#include "game/ads/mediation/s_ads.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(S_AdsSetting, ::pm::Component, [](auto& c) {
  c.op("OnMediationConfigLoaded", &S_AdsSetting::OnMediationConfigLoaded);
  c.op("OnMediationConfigFailToLoad", &S_AdsSetting::OnMediationConfigFailToLoad);
  c.op("OnAdAvailable", &S_AdsSetting::adAvailableOp);
  c.op("OnRewardVideoValidated", &S_AdsSetting::rewardValidatedOp);
})

Ref<S_Rewardedvideo> S_AdsSetting::reward_obj;
bool S_AdsSetting::init = false;
bool S_AdsSetting::Setting_Instant = false;
Banner_Pos S_AdsSetting::Ban_Pos = Banner_Pos::Top;

void S_AdsSetting::ResetClassState() {
  reward_obj = {};
  init = false;
  Setting_Instant = false;
  Ban_Pos = Banner_Pos::Top;
}

std::string S_AdsSetting::GetBannerPosition(Engine& engine) {
  std::string name;
  if (Ban_Pos == Banner_Pos::Top) {
    name = "Top";
  } else if (Ban_Pos == Banner_Pos::Bottom) {
    name = "Bottom";
  }
  // A value outside the enum is logged as its number: 2 gives "2.....", while the returned name
  // stays empty.
  engine.log().write((name.empty() ? std::to_string(static_cast<int>(Ban_Pos)) : name) + ".....");
  return name;
}

void S_AdsSetting::Awake() {
  const MediationConfig& cfg = engine().extension<MediationConfig>();
  // Values already set on the component win; the configuration fills only the empty ones, each on
  // its own.
  if (App_ID.empty()) App_ID = cfg.appId;
  if (Client_Key.empty()) Client_Key = cfg.clientKey;
}

void S_AdsSetting::OnEnable() {
  // Without this check a second component would subscribe too, and one SDK event would be handled
  // twice.
  if (init) return;
  init = true;
  MediationSdk& sdk = S_Ads::sdk(engine());
  sdk.applySettings({App_ID, Client_Key, true});
  // The subscriptions belong to this instance: events that arrive once it is gone are dropped.
  Engine& e = engine();
  Ref<S_AdsSetting> me = self<S_AdsSetting>();
  // Each subscription copies this lambda with its own Ref, which is resolved when an event
  // arrives. The engine is held by reference, so it must outlive the subscriptions.
  auto deliver = [&e, me](const char* op, auto&& fn) {
    if (S_AdsSetting* s = me.get()) e.guarded(*s, op, [&] { fn(*s); });
  };
  sdk.configurationLoaded.subscribe([deliver] {
    deliver("OnMediationConfigLoaded", [](S_AdsSetting& s) { s.OnMediationConfigLoaded(); });
  });
  sdk.adAvailable.subscribe([deliver](const MediationAdEvent& ev) {
    deliver("OnAdAvailable", [&](S_AdsSetting& s) { s.OnAdAvailable(ev); });
  });
  sdk.configurationFailed.subscribe([deliver](const std::string& error) {
    deliver("OnMediationConfigFailToLoad", [&](S_AdsSetting& s) { s.OnMediationConfigFailToLoad(error); });
  });
  sdk.rewardValidated.subscribe([deliver](const MediationReward& reward) {
    deliver("OnRewardVideoValidated", [&](S_AdsSetting& s) { s.OnRewardVideoValidated(reward); });
  });
}

void S_AdsSetting::Start() {
  // Must stay above the early return, or a component of a later scene could not change the
  // position once the SDK is initialised.
  Ban_Pos = Banner_Position;
  if (Setting_Instant) return;
  log("ads init");
  S_Ads::sdk(engine()).initialise();
  Setting_Instant = true;
  initialisedHere_ = true;
  gameObject().surviveLoads();
}

void S_AdsSetting::OnApplicationPause(bool paused) {
  // Only the instance that initialised the SDK tells it, so each pause reaches the SDK once even
  // while a later scene's settings component is alive beside it.
  if (initialisedHere_) S_Ads::sdk(engine()).setAppPaused(paused);
}

void S_AdsSetting::OnMediationConfigLoaded() {
  MediationSdk& sdk = S_Ads::sdk(engine());
  // The flag is read when the configuration arrives. An ad-free player gets just the rewarded load
  // below; others get three loads and a banner request.
  if (!S_Ads::adFree(engine())) {
    sdk.load(MediationAdType::Interstitial, S_Ads::kPlacement);
    sdk.load(MediationAdType::Video, S_Ads::kPlacement);
    sdk.requestBanner(BannerSize::Standard);
  }
  sdk.load(MediationAdType::Rewarded, S_Ads::kPlacement);
}

void S_AdsSetting::OnMediationConfigFailToLoad(std::string error) {
  log("failed to init" + error);
}

void S_AdsSetting::OnAdAvailable(const MediationAdEvent& event) {
  log(std::string("ad available: ") + adTypeName(event.adType) + " " + event.placementTag);
}

void S_AdsSetting::OnRewardVideoValidated(const MediationReward& reward) {
  if (!reward.valid) return;
  // reward_obj is shared by the whole process, so a button belonging to another engine is ignored.
  // If the button is gone, the reward is dropped.
  if (S_Rewardedvideo* requester = reward_obj.engine() == &engine() ? reward_obj.get() : nullptr) {
    requester->RewardSuccess();
  }
}

// Named calls pass text, so the type is found by comparing it with each type's name; the event
// then carries the default placement. Unknown text throws.
void S_AdsSetting::adAvailableOp(std::string adType) {
  for (MediationAdType t :
       {MediationAdType::Interstitial, MediationAdType::Video, MediationAdType::Rewarded}) {
    if (adType == adTypeName(t)) return OnAdAvailable({t, S_Ads::kPlacement});
  }
  throw SceneError("unknown ad type \"" + adType + "\" (interstitial, video, rewarded)");
}

void S_AdsSetting::rewardValidatedOp(bool valid) {
  OnRewardVideoValidated({valid});
}

}  // namespace pm
