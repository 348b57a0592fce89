/*
 * Turns an ad type into its fixed lower-case word, or "unknown" for a value outside the enum.
 */
#include "platform/mediation/mediation_sdk.h"

namespace pm {

const char* adTypeName(MediationAdType type) {
  switch (type) {
    case MediationAdType::Interstitial:
      return "interstitial";
    case MediationAdType::Video:
      return "video";
    case MediationAdType::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

}  // namespace pm
