// A service of a platform layer that lives as long as the engine (the physics world, the HTTP
// client, the host bridge...). Made on first use by Engine::extension<T>(); destroyed after every
// component, so components may still reach it from their destructors.
#pragma once

namespace pm {

class EngineExtension {
 public:
  virtual ~EngineExtension() = default;
};

}  // namespace pm
