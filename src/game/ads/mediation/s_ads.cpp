/*
 * Puts banner, interstitial and rewarded ads on screen through the mediation SDK. One component,
 * shared class-wide and kept across scene loads, is the entry point: instance() finds or creates
 * it, while Awake registers one that has none before it and destroys a duplicate. The RemoveAd
 * setting stops banners and interstitials but not rewarded videos.
 */
#include "game/ads/mediation/s_ads.h"

#include "game/ads/mediation/s_ads_setting.h"
#include "game/progress_keys.h"
#include "platform/engine/engine.h"
#include "platform/mediation/mediation_link.h"

namespace pm {

PM_DEFINE_COMPONENT(S_Ads, ::pm::Component, [](auto& c) {
  c.classWide(S_Ads::_instance);
  c.op("ShowBannerAd", &S_Ads::ShowBannerAd);
  c.op("HideBannerAd", &S_Ads::HideBannerAd);
  c.op("Showinterstitial", &S_Ads::Showinterstitial);
  c.op("ShowRewardedVideo", &S_Ads::ShowRewardedVideo);
})

Ref<S_Ads> S_Ads::_instance;

void S_Ads::ResetClassState() {
  _instance = {};
}

S_Ads& S_Ads::instance(Engine& engine) {
  // The engine is compared too, since the static reference may still belong to another engine; in
  // that case it is looked up afresh in this one.
  if (_instance.engine() == &engine && _instance) return *_instance;
  _instance = engine.findObjectOfType<S_Ads>();
  if (!_instance) {
    GameObject& obj = engine.createObject("S_Ads");
    obj.surviveLoads();
    _instance = obj.addComponent<S_Ads>().self<S_Ads>();
  }
  return *_instance;
}

bool S_Ads::adFree(Engine& engine) {
  return engine.settings().getInt(keys::RemoveAd) == 1;
}

MediationSdk& S_Ads::sdk(Engine& engine) {
  return engine.extension<MediationLink>().sdk();
}

void S_Ads::Awake() {
  if (!_instance || _instance.engine() != &engine()) {
    _instance = self<S_Ads>();
    gameObject().surviveLoads();
  } else if (_instance.get() != this) {
    engine().destroy(object());
  }
}

void S_Ads::ShowBannerAd() {
  if (adFree(engine())) return;
  std::string position = S_AdsSetting::GetBannerPosition(engine());
  // A position other than "Top" or "Bottom" shows no banner.
  if (position == "Top") {
    log("===top" + position);
    sdk(engine()).showBannerTop();
  } else if (position == "Bottom") {
    sdk(engine()).showBannerBottom();
    log("===bottom");
  }
}

void S_Ads::HideBannerAd() {
  sdk(engine()).hideBanner();
}

void S_Ads::Showinterstitial() {
  if (adFree(engine())) return;
  MediationSdk& ads = sdk(engine());
  if (ads.isReady(MediationAdType::Interstitial, kPlacement)) {
    ads.show(MediationAdType::Interstitial, kPlacement);
  } else if (ads.isReady(MediationAdType::Video, kPlacement)) {
    ads.show(MediationAdType::Video, kPlacement);
  }
}

// True means only that the video was started, not that a reward was earned; false means nothing
// was shown.
bool S_Ads::ShowRewardedVideo() {
  MediationSdk& ads = sdk(engine());
  if (!ads.isReady(MediationAdType::Rewarded, kPlacement)) return false;
  ads.show(MediationAdType::Rewarded, kPlacement);
  return true;
}

}  // namespace pm
