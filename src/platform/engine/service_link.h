// An engine extension that holds which implementation of a platform boundary the run talks to
// (the host activity, the mediation SDK): `Default` until the program or a test installs another.
#pragma once

#include <memory>

#include "platform/engine/engine.h"

namespace pm {

template <class Interface, class Default>
class ServiceLink : public EngineExtension {
 public:
  explicit ServiceLink(Engine&) : impl_(std::make_unique<Default>()) {}

  Interface& get() { return *impl_; }
  template <class T>
  T& install(std::unique_ptr<T> impl) {
    T& ref = *impl;
    impl_ = std::move(impl);
    return ref;
  }
  template <class T>
  T* as() {
    return dynamic_cast<T*>(impl_.get());
  }

 private:
  std::unique_ptr<Interface> impl_;
};

}  // namespace pm
