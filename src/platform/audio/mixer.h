// Mixes what the scene's audio sources play into a sound device's buffers. The main thread takes
// a snapshot after each frame (update); the device's thread pulls samples (mix) in between. Each
// sound keeps its own play position in samples, so an uneven frame never makes a sound jump.
// A sound whose source is destroyed plays to its end (an explosion on a missile that is gone);
// Stop, deactivation or a looping sound losing its source end it, with a short fade, unless another
// source starts the same loop at that moment: then it plays on from where it was.
//
// Every sound belongs to a group by its voice (music, effects, siren, UI), each with its own
// level; spatial sources are attenuated with their distance from the listener and panned to its
// side. While the game stands still (time scale 0: the pause, the outcome panels) the game's own
// sounds are ducked under the music and the UI. A master soft limiter keeps the sum from clipping.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/engine_note.h"
#include "platform/audio/synth.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pm {

class Engine;

class AudioMixer {
 public:
  AudioMixer();

  // Main thread, once per frame after the frame ran (the engine's FrameEnd hook fits).
  void update(Engine& engine);

  // Any thread: fills `frames` interleaved frames of `channels` channels at kAudioRate; the first
  // two channels are left and right.
  void mix(float* out, int frames, int channels);

  void setVolume(int volume);  // 0..100, clamped; 100 plays clips at their own level
  int volume() const { return volume_.load(); }

  // A group's level against its usual one, 0..1 (clamped); 1 at first. The usual levels put the
  // music under the effects and the siren well under the engine.
  void setGroupLevel(AudioGroup group, float level);
  float groupLevel(AudioGroup group) const;
  // How far the game's sounds go down while the game stands still.
  static constexpr float kDuck = 0.3f;

 private:
  struct Gains {
    float left = 1, right = 1;
  };
  struct Voice {
    Id source;
    uint64_t serial = 0;
    SynthCache::Samples samples;
    AudioGroup group = AudioGroup::Effects;
    size_t cursor = 0;
    Gains gain, target;
    bool loop = false;
    bool orphan = false;   // its source is gone; plays to its end
    bool leaving = false;  // fading out, then done
    bool done = false;     // silent; dropped once its source stops naming it
  };
  struct Wanted {
    Id source;
    uint64_t serial = 0;
    SynthCache::Samples samples;
    AudioGroup group = AudioGroup::Effects;
    double startedAt = 0;
    Gains gain;
    bool loop = false, orphan = false;
    bool taken = false;
  };
  struct Live {  // an engine note: rendered as it plays
    Id source;
    std::unique_ptr<EngineSynth> synth;
    Gains gain, target;
    bool leaving = false, done = false;
  };
  struct LiveWanted {
    Id source;
    EngineSynth::Params params;
    Gains gain;
    bool taken = false;
  };
  struct Ear {
    bool present = false;
    Vec3 position, right;
  };

  Voice start(const Wanted& w, double now, double since) const;
  static Gains placed(const Ear& ear, Vec3 position, float volume, float reach);
  void gather(Engine& engine, const Ear& ear);

  SynthCache synth_;  // main thread only
  std::vector<Wanted> wanted_;
  std::vector<LiveWanted> liveWanted_;
  double lastUpdate_ = -1;

  mutable std::mutex mutex_;  // guards voices_, live_, groupTarget_, groupGain_ and scratch_
  std::vector<Voice> voices_;
  std::vector<Live> live_;
  std::array<float, kAudioGroups> level_;        // set by the game
  std::array<float, kAudioGroups> groupTarget_;  // level with the duck applied
  std::array<float, kAudioGroups> groupGain_;    // where each group's gain has got to
  std::array<std::vector<float>, kAudioGroups> ramp_;
  std::vector<float> left_, right_;
  std::atomic<int> volume_{100};
};

}  // namespace pm
