// The facade's start-up, channel detection and per-channel rules.
#include "game/ads/channel/ad_empty.h"

#include "game/ads/channel/advertising_system.h"
#include "game/ads/channel/channels.h"
#include "platform/engine/engine.h"
#include "platform/host/host_link.h"

namespace pm {

PM_DEFINE_COMPONENT(AdEmpty, ::pm::Component, [](auto& c) {
  c.classWide(AdEmpty::Instance);
  c.op("ADShowKaiPing", &AdEmpty::ADShowKaiPing);
  c.op("ADShowBanner", &AdEmpty::ADShowBanner);
  c.op("ADShowReward", &AdEmpty::ADShowReward);
  c.op("ADShowNative", &AdEmpty::ADShowNative);
  c.op("ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime);
  c.op("ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber);
  c.op("ADShowChaPing", &AdEmpty::ADShowChaPing);
  c.op("ADShowQuit", &AdEmpty::ADShowQuit);
  c.op("ADShowMoreExciting", &AdEmpty::ADShowMoreExciting);
  c.op("ADShowMobileType", &AdEmpty::ADShowMobileType);
  c.op("YinSiZhengCe", &AdEmpty::YinSiZhengCe);
  c.op("SetAdTagToTrue", &AdEmpty::SetAdTagToTrue);
  c.op("Init", &AdEmpty::Init);
  c.op("ShowLoopDialog", &AdEmpty::ShowLoopDialog);
  c.op("ADShowKaiPing_Static", &AdEmpty::ADShowKaiPing_Static);
  c.op("ADShowBanner_Static", &AdEmpty::ADShowBanner_Static);
  c.op("ADShowNative_Static", &AdEmpty::ADShowNative_Static);
  c.op("ADShowNative_IntervalTime_Static", &AdEmpty::ADShowNative_IntervalTime_Static);
  c.op("ADShowNative_IntervalNumber_Static", &AdEmpty::ADShowNative_IntervalNumber_Static);
  c.op("ADShowChaPing_Static", &AdEmpty::ADShowChaPing_Static);
  c.op("ADShowQuit_Static", &AdEmpty::ADShowQuit_Static);
  c.op("ADShowMoreExciting_Static", &AdEmpty::ADShowMoreExciting_Static);
  c.op("ADShowMobileType_Static", &AdEmpty::ADShowMobileType_Static);
  c.op("YinSiZhengCe_Static", &AdEmpty::YinSiZhengCe_Static);
  // The name has three overloads, so the cast is needed to pick the one that takes only the dialog
  // text; the bare member pointer would be ambiguous.
  c.op("ShowRewardPanel", static_cast<void (AdEmpty::*)(std::string)>(&AdEmpty::ShowRewardPanel));
  c.op("Btn_Yes", &AdEmpty::Btn_Yes);
  c.op("Btn_No", &AdEmpty::Btn_No);
  c.op("Btn_YesLoop", &AdEmpty::Btn_YesLoop);
  c.op("Btn_NoLoop", &AdEmpty::Btn_NoLoop);
  c.op("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid);
  c.op("Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner);
  c.op("Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner);
  c.op("Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd);
})

Ref<AdEmpty> AdEmpty::Instance;
// This call reaches into another source file during static initialisation, which works in either
// order because the row table there is constexpr and needs no run-time set-up.
platformName AdEmpty::platform = defaultChannel().id;

void AdEmpty::ResetClassState() {
  Instance = {};
  platform = defaultChannel().id;
}

// The first facade to wake claims Instance; a later one, for instance from a scene loaded again,
// destroys its own object and returns before it can touch Instance or platform.
void AdEmpty::Awake() {
  if (Instance && Instance.get() != this) {
    log("销毁自身");
    engine().destroy(object());
    return;
  }
  log("赋值自身instance");
  Instance = self<AdEmpty>();
  gameObject().surviveLoads();
  try {
    std::string reported = engine().extension<HostLink>().activity().staticTextField("platformName");
    // A name without a row gives null, so "vivo" in lower case leaves platform unchanged instead
    // of failing.
    if (const ChannelRow* known = channelNamed(reported)) platform = known->id;
  } catch (const std::exception&) {
    // No activity or no field: the channel stays as it was, silently.
  }
}

void AdEmpty::Start() {
  engine().log().setEnabled(false);
  Init();
}

// Shared state such as the pending action is reached through Instance rather than this, so a call
// made on a duplicate still acts on the live facade. Awake must have set Instance before this is
// called.
AdEmpty& AdEmpty::inst() {
  return *Instance;
}
const AdEmpty& AdEmpty::inst() const {
  return *Instance;
}

void AdEmpty::ADShowKaiPing() {
  AdvertisingSystem::ADShowKaiPing(engine());
}
void AdEmpty::ADShowBanner() {
  AdvertisingSystem::ADShowBanner(engine());
}

// Only sends the request: payment comes later in ReceiveRewardFromAndroid, which runs onReward
// only when the answer is exactly "Reward".
void AdEmpty::ADShowReward(std::string award) {
  AdTag = true;
  AdvertisingSystem::ADShowReward(engine(), award);
}

// With apply false, only a channel whose row sets nativeUnasked gets the ad: MI asks the host,
// while VIVO and OPPO just log. With apply true the row makes no difference.
void AdEmpty::ADShowNative(bool apply) {
  if (channel(platform).nativeUnasked || apply) {
    AdvertisingSystem::ADShowNative(engine());
  } else {
    log("非小米平台，原生已禁用");
  }
}

void AdEmpty::ADShowNative_IntervalTime() {
  AdvertisingSystem::ADShowNative_IntervalTime(engine());
}
void AdEmpty::ADShowNative_IntervalNumber() {
  AdvertisingSystem::ADShowNative_IntervalNumber(engine());
}

void AdEmpty::ADShowChaPing() {
  // One pointer both makes the choice and supplies the log text. OPPO has a note and so gets a
  // native ad, requested from the bridge directly because ADShowNative(false) would refuse it on
  // that channel.
  if (const char* note = channel(platform).nativeForInter) {
    AdvertisingSystem::ADShowNative(engine());
    log(note);
  } else {
    AdvertisingSystem::ADShowChaPing(engine());
  }
}

void AdEmpty::ADShowQuit() {
  AdvertisingSystem::ADShowQuit(engine());
}
void AdEmpty::ADShowMoreExciting() {
  AdvertisingSystem::ADShowMoreExciting(engine());
}
void AdEmpty::ADShowMobileType() {
  AdvertisingSystem::ADShowMobileType(engine());
}
void AdEmpty::YinSiZhengCe() {
  AdvertisingSystem::YinSiZhengCe(engine());
}

void AdEmpty::ADShowKaiPing_Static() {
  AdvertisingSystem::ADShowKaiPing(engine());
}
void AdEmpty::ADShowBanner_Static() {
  AdvertisingSystem::ADShowBanner(engine());
}
void AdEmpty::ADShowNative_Static() {
  AdvertisingSystem::ADShowNative(engine());
}
void AdEmpty::ADShowNative_IntervalTime_Static() {
  AdvertisingSystem::ADShowNative_IntervalTime(engine());
}
void AdEmpty::ADShowNative_IntervalNumber_Static() {
  AdvertisingSystem::ADShowNative_IntervalNumber(engine());
}
// On OPPO this asks for a real interstitial, where ADShowChaPing would ask for a native ad.
void AdEmpty::ADShowChaPing_Static() {
  AdvertisingSystem::ADShowChaPing(engine());
}
void AdEmpty::ADShowQuit_Static() {
  AdvertisingSystem::ADShowQuit(engine());
}
void AdEmpty::ADShowMoreExciting_Static() {
  AdvertisingSystem::ADShowMoreExciting(engine());
}
void AdEmpty::ADShowMobileType_Static() {
  AdvertisingSystem::ADShowMobileType(engine());
}
void AdEmpty::YinSiZhengCe_Static() {
  AdvertisingSystem::YinSiZhengCe(engine());
}

// Does nothing in scene 0. Elsewhere the native ad is requested on every channel, since apply is
// true. Time is frozen last, so a SceneError from the dialog look-up leaves the clock running.
void AdEmpty::ShowLoopDialog() {
  if (engine().activeSceneIndex() == 0) return;
  ADShowNative(true);
  LoopDialog()->setActive(true);
  // Takes effect only while a time holder is registered and no dialog holds time yet: a scale of 1
  // is saved, set to 0, and restored by Btn_NoLoop.
  inst().holdTimeForDialog();
}

// ---- switches

void AdEmpty::Btn_DisableShowBanner() {
  AdvertisingSystem::HostCall(engine(), "DisableShowBanner", "DisableShowBanner");
}
void AdEmpty::Btn_EnableShowBanner() {
  AdvertisingSystem::HostCall(engine(), "EnableShowBanner", "EnableShowBanner");
}
void AdEmpty::Btn_CloseNativeAd() {
  // The host method is DestroyNativeAd, so the log line and the call differ here.
  AdvertisingSystem::HostCall(engine(), "CloseNativeAd", "DestroyNativeAd");
}

}  // namespace pm
