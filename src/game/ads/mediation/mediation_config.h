// The game's credentials at the mediation service: the Android application id and client key the
// settings component hands to the SDK. They are configuration, not scene content: the program fills
// them from its settings file and options; until then the built-in defaults stand. They are never
// written to the log or the transcript.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"

namespace pm {

class MediationConfig : public EngineExtension {
 public:
  static constexpr const char* kDefaultAppId = "9c04d7e1b3a6f28d50e4c7a2";
  static constexpr const char* kDefaultClientKey = "3e1f0ac-62d9-4b7a-8c15-0f6e2a9d7c41";

  explicit MediationConfig(Engine&) {}
  std::string appId = kDefaultAppId;
  std::string clientKey = kDefaultClientKey;
};

// Sets the engine's credentials; an empty value keeps the one in force.
void configureMediation(Engine& engine, std::string appId, std::string clientKey);

}  // namespace pm
