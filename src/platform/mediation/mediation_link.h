// The engine's link to the ad-mediation SDK: which implementation the run talks to. Until the
// program (or a test) installs one, the run has the silent SDK, so no ad is ever ready.
#pragma once

#include "platform/engine/service_link.h"
#include "platform/mediation/mediation_sdk.h"

namespace pm {

class MediationLink : public ServiceLink<MediationSdk, SilentMediation> {
 public:
  using ServiceLink::ServiceLink;
  MediationSdk& sdk() { return get(); }
};

}  // namespace pm
