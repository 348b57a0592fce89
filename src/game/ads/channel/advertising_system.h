// The bridge to the host activity's advertising methods: one host method per call, by name, with
// its log line written first. Failures (no activity, no such method, an error on the host side)
// are dropped silently; the caller goes on as if the advertisement had been shown.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/engine_fwd.h"

namespace pm {

class AdvertisingSystem {
 public:
  AdvertisingSystem() = default;

  static void ADShowKaiPing(Engine& engine);
  static void ADShowBanner(Engine& engine);
  // A request that the host cannot take will never be answered; the game is frozen while it waits,
  // so a failure answer is delivered to the facade instead (the pending action does not run).
  static void ADShowReward(Engine& engine, std::string_view award);
  static void ADShowNative(Engine& engine);
  static void ADShowNative_IntervalTime(Engine& engine);
  static void ADShowNative_IntervalNumber(Engine& engine);
  static void ADShowChaPing(Engine& engine);
  static void ADShowQuit(Engine& engine);
  static void ADShowMoreExciting(Engine& engine);
  static void ADShowMobileType(Engine& engine);
  static void YinSiZhengCe(Engine& engine);

  // The host call itself: log line (when there is one), then the method on the current activity.
  // Returns whether the host took the call.
  static bool HostCall(Engine& engine, std::optional<std::string_view> logLine, std::string_view method,
                       std::optional<std::string_view> arg = std::nullopt);
};

}  // namespace pm
