// The engine's link to the ad-mediation SDK: which implementation the run talks to. Until the
// program (or a test) installs one, the run has the silent SDK, so no ad is ever ready.
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/mediation/mediation_sdk.h"

namespace pm {

class MediationLink : public EngineExtension {
 public:
  explicit MediationLink(Engine&) : sdk_(std::make_unique<SilentMediation>()) {}

  MediationSdk& sdk() { return *sdk_; }
  template <class T>
  T& install(std::unique_ptr<T> sdk) {
    T& ref = *sdk;
    sdk_ = std::move(sdk);
    return ref;
  }
  template <class T>
  T* as() {
    return dynamic_cast<T*>(sdk_.get());
  }

 private:
  std::unique_ptr<MediationSdk> sdk_;
};

}  // namespace pm
