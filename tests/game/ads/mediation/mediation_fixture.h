// The menu run plus scenes for the mediation path: "AdsTop" and "AdsBottom" each carry a settings
// component with that banner position and two trigger panels (an inactive one that shows an
// interstitial and hides the banner when opened, an active one that does the same when closed).
#pragma once

#include "game/ads/mediation/mediation_config.h"
#include "game/ads/mediation/s_ads_triggers.h"
#include "game/menus/menu_fixture.h"

namespace pm::test {

class MediationRun : public MenuRun {
 public:
  MediationRun() {
    engine.registerScene("AdsTop", [](Engine& e) { buildAds(e, Banner_Pos::Top); });
    engine.registerScene("AdsBottom", [](Engine& e) { buildAds(e, Banner_Pos::Bottom); });
  }

  static void buildAds(Engine& e, Banner_Pos pos) {
    GameObject& settings = e.createObject("AdsSetting");
    settings.addComponent<S_AdsSetting>().Banner_Position = pos;
    GameObject& opened = e.createObject("OpenPanel", {}, false);
    auto& on = opened.addComponent<S_AdsOnEnable>();
    on.Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
    on.Select_Banner = S_AdsOnEnable::Banner_Ad::Hide;
    GameObject& closed = e.createObject("ClosePanel");
    auto& off = closed.addComponent<S_AdsOnDisable>();
    off.Select_Ad = S_AdsOnDisable::Interstitial_Ads::Show;
    off.Select_Banner = S_AdsOnDisable::Banner_Ad::Hide;
  }

  // The last object of that name, inactive ones included.
  ObjRef named(const std::string& name) {
    ObjRef found;
    for (ObjRef& g : engine.allObjects()) {
      if (g->name() == name) found = g;
    }
    return found;
  }
  S_AdsSetting& setting() { return *engine.findObjectOfType<S_AdsSetting>(); }
  S_Ads& service() { return S_Ads::instance(engine); }
  // The SDK's calls from here on.
  std::vector<std::string> callsDuring(const std::function<void()>& fn) {
    sdk->calls.clear();
    fn();
    return sdk->ops();
  }
  void adFree(std::optional<int> flag) {
    if (flag) {
      engine.settings().setInt("removead", *flag);
    } else {
      engine.settings().eraseAll();
    }
  }
};

}  // namespace pm::test
