/*
 * Replaces the two mediation credentials independently: passing an app id with an empty key
 * changes only the id.
 */
#include "game/ads/mediation/mediation_config.h"

#include "platform/engine/engine.h"

namespace pm {

void configureMediation(Engine& engine, std::string appId, std::string clientKey) {
  MediationConfig& cfg = engine.extension<MediationConfig>();
  if (!appId.empty()) cfg.appId = std::move(appId);
  if (!clientKey.empty()) cfg.clientKey = std::move(clientKey);
}

}  // namespace pm
