/*
 * Holds the constexpr channel table and answers look-ups by scanning it; returned pointers and
 * references point into the table and stay valid for the whole run.
 */
#include "game/ads/channel/channels.h"

#include <array>
#include <stdexcept>

namespace pm {

namespace {
constexpr std::array<ChannelRow, 3> kChannels = {{
    {platformName::MI, "MI", true, nullptr, false},
    {platformName::VIVO, "VIVO", false, nullptr, false},
    {platformName::OPPO, "OPPO", false, "OPPO平台插屏自动转化为原生", true},
}};
}  // namespace

std::span<const ChannelRow> channels() {
  return kChannels;
}

const ChannelRow* channelNamed(std::string_view name) {
  for (const ChannelRow& c : kChannels) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// Unlike channelNamed, a miss here throws: each platformName value is expected to have a row.
const ChannelRow& channel(platformName id) {
  for (const ChannelRow& c : kChannels) {
    if (c.id == id) return c;
  }
  throw std::logic_error("a channel without a row");
}

// The class-wide channel starts at the enumeration's zero.
const ChannelRow& defaultChannel() {
  return channel(platformName{});
}

std::string channelList(bool markDefault) {
  std::string out;
  for (const ChannelRow& c : kChannels) {
    if (!out.empty()) out += ", ";
    out += c.name;
    // Comparing addresses works because defaultChannel() returns a reference into this same table;
    // the result is "MI, VIVO (default), OPPO".
    if (markDefault && &c == &defaultChannel()) out += " (default)";
  }
  return out;
}

}  // namespace pm
