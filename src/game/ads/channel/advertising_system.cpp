/*
 * Forwards advertising requests to methods of the host's current activity, chosen by name. The
 * named functions only fix the log line, method and argument; HostCall makes the call and turns a
 * std::exception into an error report and a false result. Of the functions here only ADShowReward
 * acts on that result, because the facade waits for its answer.
 */
#include "game/ads/channel/advertising_system.h"

#include <string>

#include "game/ads/channel/ad_empty.h"
#include "platform/engine/engine.h"
#include "platform/host/host_link.h"

namespace pm {

bool AdvertisingSystem::HostCall(Engine& engine, std::optional<std::string_view> logLine,
                                 std::string_view method, std::optional<std::string_view> arg) {
  if (logLine) engine.log().write(*logLine);
  try {
    engine.extension<HostLink>().activity().call(method, arg);
    return true;
  } catch (const std::exception& e) {
    // The game goes on as if nothing was shown; the error channel says why, whatever the log says.
    engine.errors().problem("host: " + std::string(method) + " failed: " + e.what());
    return false;
  }
}

void AdvertisingSystem::ADShowKaiPing(Engine& e) {
  HostCall(e, "ADShowKaiPing", "ADShowKaiPing");
}
void AdvertisingSystem::ADShowBanner(Engine& e) {
  HostCall(e, "ADShowBanner", "ADShowBanner");
}

void AdvertisingSystem::ADShowReward(Engine& e, std::string_view award) {
  if (HostCall(e, "ADShowReward:" + std::string(award), "ADShowReward", award)) return;
  // The posted text contains "fail", which makes ReceiveRewardFromAndroid skip onReward but still
  // clear awaitingReward_ and set the time scale again. Without a facade there is no receiver, so
  // nothing is posted.
  if (GameObject* facade = AdEmpty::Instance ? &AdEmpty::Instance->gameObject() : nullptr) {
    e.hostMessages().post({facade->name(), "ReceiveRewardFromAndroid", "ADShowReward failed"});
  }
}

void AdvertisingSystem::ADShowNative(Engine& e) {
  HostCall(e, "ADShowNative", "ADShowNative");
}
void AdvertisingSystem::ADShowNative_IntervalTime(Engine& e) {
  HostCall(e, "ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}
void AdvertisingSystem::ADShowNative_IntervalNumber(Engine& e) {
  HostCall(e, "ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}
void AdvertisingSystem::ADShowChaPing(Engine& e) {
  HostCall(e, "ADShowChaPing", "ADShowChaPing");
}
void AdvertisingSystem::ADShowQuit(Engine& e) {
  // With nullopt HostCall skips the log line, so a successful quit request leaves no trace in the
  // log.
  HostCall(e, std::nullopt, "ADShowQuit");
}
void AdvertisingSystem::ADShowMoreExciting(Engine& e) {
  // The host method has no "ADShow" prefix, unlike the logged name.
  HostCall(e, "ADShowMoreExciting", "MoreExciting");
}
void AdvertisingSystem::ADShowMobileType(Engine& e) {
  HostCall(e, "ADShowMobileType", "ADShowMobileType");
}
void AdvertisingSystem::YinSiZhengCe(Engine& e) {
  HostCall(e, "YinSiZhengCe", "YinSiZhengCe");
}

}  // namespace pm
