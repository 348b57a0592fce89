// Mixes what the scene's audio sources play into a sound device's buffers. The main thread takes
// a snapshot after each frame (update); the device's thread pulls samples (mix) in between. Each
// sound keeps its own play position in samples, so an uneven frame never makes a sound jump.
// A sound whose source is destroyed plays to its end (an explosion on a missile that is gone);
// Stop, deactivation or a looping sound losing its source end it, with a short fade.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/engine/handle.h"

namespace pm {

class Engine;

class AudioMixer {
 public:
  // Main thread, once per frame after the frame ran (the engine's FrameEnd hook fits).
  void update(Engine& engine);

  // Any thread: fills `frames` interleaved frames of `channels` channels at kAudioRate.
  void mix(float* out, int frames, int channels);

  void setVolume(int volume);  // 0..100, clamped; 100 plays clips at their own level
  int volume() const { return volume_.load(); }

 private:
  struct Voice {
    Id source;
    uint64_t serial = 0;
    SynthCache::Samples samples;
    size_t cursor = 0;
    float gain = 1, target = 1;
    bool loop = false;
    bool orphan = false;   // its source is gone; plays to its end
    bool leaving = false;  // fading out, then done
    bool done = false;     // silent; dropped once its source stops naming it
  };
  struct Wanted {
    Id source;
    uint64_t serial = 0;
    SynthCache::Samples samples;
    double startedAt = 0;
    bool loop = false, mute = false, orphan = false;
    bool taken = false;
  };

  Voice start(const Wanted& w, double now, double since) const;

  SynthCache synth_;  // main thread only
  std::vector<Wanted> wanted_;
  double lastUpdate_ = -1;

  std::mutex mutex_;  // guards voices_
  std::vector<Voice> voices_;
  std::atomic<int> volume_{100};
};

}  // namespace pm
