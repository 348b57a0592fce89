/*
 * Checks and normalises the campaign base address and stores it, with the platform name, in the
 * engine's PromoConfig extension.
 */
#include "game/promo/promo_config.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/engine.h"

namespace pm {

void configurePromo(Engine& engine, std::string base, std::string platform) {
  PromoConfig& cfg = engine.extension<PromoConfig>();
  cfg.platform = std::move(platform);
  // The paths are appended with their own leading slash.
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string lower = base.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool web = lower.starts_with("http://") || lower.starts_with("https://");
  if (!base.empty() && !web) {
    engine.errors().problem("promotion base address \"" + base +
                            "\" is not an http or https address; promotion off");
    base.clear();
  }
  cfg.base = std::move(base);
}

}  // namespace pm
