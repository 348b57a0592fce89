#include "game/ads/mediation/s_ads_triggers.h"

#include "game/ads/mediation/s_ads.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(S_AdsOnEnable, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(S_AdsOnDisable, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(S_AdsOnClick, ::pm::Component, [](auto& c) {
  c.op("loadScene", &S_AdsOnClick::loadScene);
  c.op("ClearPlayPref", &S_AdsOnClick::ClearPlayPref);
  c.op("OpenURL", &S_AdsOnClick::OpenURL);
  c.op("ShowInterstitialAd", &S_AdsOnClick::ShowInterstitialAd);
  c.op("ShowBannerAd", &S_AdsOnClick::ShowBannerAd);
})

namespace {
// Both triggers: interstitial first, then the banner; the banner value Show does nothing.
void trigger(Engine& engine, bool interstitial, bool hideBanner) {
  if (S_Ads::adFree(engine)) return;
  if (interstitial) S_Ads::instance(engine).Showinterstitial();
  if (hideBanner) S_Ads::instance(engine).HideBannerAd();
}
}  // namespace

void S_AdsOnEnable::OnEnable() {
  trigger(engine(), Select_Ad == Interstitial_Ads::Show, Select_Banner == Banner_Ad::Hide);
}

void S_AdsOnDisable::OnDisable() {
  trigger(engine(), Select_Ad == Interstitial_Ads::Show, Select_Banner == Banner_Ad::Hide);
}

void S_AdsOnClick::loadScene(int no) {
  engine().loadScene(no);
}

void S_AdsOnClick::ClearPlayPref() {
  engine().settings().eraseAll();
}

void S_AdsOnClick::OpenURL(std::string url) {
  // The app service refuses every other scheme on the error channel; the log says so as well.
  if (!engine().app().openURL(url)) log("OpenURL refused: only http and https links are opened");
}

}  // namespace pm
