// The app-store channels, one row each: the name the host activity reports and what the channel
// does differently. The facade's channel detection and rules, the channel-only objects (`plat`),
// the command-line option and its help all read this table; a new channel is a value of
// `platformName` and a row here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/ads/channel/platform_name.h"

namespace pm {

struct ChannelRow {
  platformName id;
  const char* name;            // exactly as the host reports it (case and spaces count)
  bool nativeUnasked;          // ADShowNative(false) shows a native ad too
  const char* nativeForInter;  // an interstitial request shows a native ad and logs this; null: no
  bool showsOwnObjects;        // keeps the scene objects that carry `plat`
};

// In the order people read them (MI, VIVO, OPPO).
std::span<const ChannelRow> channels();
// The row of exactly this name, or null.
const ChannelRow* channelNamed(std::string_view name);
const ChannelRow& channel(platformName id);
// What a build behaves as while its host has reported no known channel.
const ChannelRow& defaultChannel();
// The names joined by ", " ("MI, VIVO, OPPO"), the default marked " (default)" when asked.
std::string channelList(bool markDefault);

}  // namespace pm
