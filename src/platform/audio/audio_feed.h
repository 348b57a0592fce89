// The sounds that started since a mixer last looked. A source destroyed in the frame it played (an
// exploding missile, a menu click before a scene load) is gone before the mixer's next snapshot;
// this is how such a sound still reaches it. Exists only once a mixer asked for it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace pm {

class AudioFeed : public EngineExtension {
 public:
  struct Start {
    Id source;
    AudioSource::Sound sound;
    bool loop = false;
    bool mute = false;
    bool spatial = false;
    Vec3 at;  // where the source was
  };

  explicit AudioFeed(Engine&) {}

  // Bounded, so a mixer that stops looking cannot make it grow without end.
  void add(Start s) {
    if (starts_.size() < kMax) starts_.push_back(std::move(s));
  }
  std::vector<Start> take() { return std::exchange(starts_, {}); }

 private:
  static constexpr size_t kMax = 1024;
  std::vector<Start> starts_;
};

}  // namespace pm
