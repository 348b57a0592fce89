// The engine's link to the host activity: which host implementation the run talks to (the
// desktop stand-in, a recording host in tests, or none).
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/host/host_activity.h"

namespace pm {

class HostLink : public EngineExtension {
 public:
  explicit HostLink(Engine&) : activity_(std::make_unique<NoHost>()) {}

  HostActivity& activity() { return *activity_; }
  template <class T>
  T& install(std::unique_ptr<T> host) {
    T& ref = *host;
    activity_ = std::move(host);
    return ref;
  }
  template <class T>
  T* as() {
    return dynamic_cast<T*>(activity_.get());
  }

 private:
  std::unique_ptr<HostActivity> activity_;
};

}  // namespace pm
