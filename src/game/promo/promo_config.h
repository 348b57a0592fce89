// Where the cross-promotion campaigns come from: the campaign server's base address (scheme and
// host[:port]) and the platform name sent with each request. The program fills it from its
// options; with no base address the promotion stays hidden and nothing is requested.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"

namespace pm {

class PromoConfig : public EngineExtension {
 public:
  explicit PromoConfig(Engine&) {}
  std::string base;
  std::string platform;
};

// Sets the engine's promotion source. A base that is not an http or https address is reported on
// the error channel and left out, so the promotion stays hidden rather than asking elsewhere.
void configurePromo(Engine& engine, std::string base, std::string platform);

}  // namespace pm
