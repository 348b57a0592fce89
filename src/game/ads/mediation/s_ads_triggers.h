// Components scene designers attach so that screens show mediation ads without code of their own:
// S_AdsOnEnable / S_AdsOnDisable show an interstitial and/or hide the banner when their object is
// activated / deactivated; S_AdsOnClick carries button operations (load a scene by build number,
// erase the stored settings, open a web link).
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"

namespace pm {

class S_AdsOnEnable : public Component {
  PM_COMPONENT(S_AdsOnEnable)
 public:
  enum class Interstitial_Ads { Nill = 0, Show = 1 };
  enum class Banner_Ad { Nill = 0, Show = 1, Hide = 2 };

  Interstitial_Ads Select_Ad = Interstitial_Ads::Nill;
  Banner_Ad Select_Banner = Banner_Ad::Nill;

  void OnEnable() override;
};

class S_AdsOnDisable : public Component {
  PM_COMPONENT(S_AdsOnDisable)
 public:
  enum class Interstitial_Ads { Nill = 0, Show = 1 };
  enum class Banner_Ad { Nill = 0, Show = 1, Hide = 2 };

  Interstitial_Ads Select_Ad = Interstitial_Ads::Nill;
  Banner_Ad Select_Banner = Banner_Ad::Nill;

  void OnDisable() override;
};

class S_AdsOnClick : public Component {
  PM_COMPONENT(S_AdsOnClick)
 public:
  void loadScene(int no);
  void ClearPlayPref();
  // Opens only http and https links, without a shell; anything else is refused.
  void OpenURL(std::string url);
  void ShowInterstitialAd() {}
  void ShowBannerAd() {}
};

}  // namespace pm
