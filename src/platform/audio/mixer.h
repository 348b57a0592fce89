// Mixes what the scene's audio sources play into a sound device's buffers. The main thread takes
// a snapshot after each frame (update); the device's thread pulls samples (mix) in between. Each
// sound keeps its own play position in samples, so an uneven frame never makes a sound jump.
// A sound whose source is destroyed plays to its end (an explosion on a missile that is gone);
// Stop, deactivation or a looping sound losing its source end it, with a short fade, unless another
// source starts the same loop at that moment: then it plays on from where it was.
//
// Every sound belongs to a bus by its voice (music, effects, vehicle, siren, UI, stingers), each
// with its own level; spatial sources are attenuated with their distance from the listener and
// panned to its side. The buses sit about 10 dB under full scale and a limiter on the master
// (ceiling -1 dBFS, instant attack, 100 ms release) catches what piles up above that. Blasts and
// stings push the music down 6 dB for a moment. While the game stands still (time scale 0: the
// objective panel, the pause, a dialog) the world's sounds (effects, vehicle, siren) stop where
// they are and go on from there afterwards; the music, the UI and the stingers carry on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/engine_note.h"
#include "platform/audio/synth.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pm {

class Engine;

class AudioMixer {
 public:
  // `background`: long clips (the tunes) are made on a thread of their own and join when ready,
  // so a frame never waits for them. Off, each is made when first heard, as a recording wants.
  explicit AudioMixer(bool background = false);

  // Main thread, once per frame after the frame ran (the engine's FrameEnd hook fits).
  void update(Engine& engine);

  // Any thread: fills `frames` interleaved frames of `channels` channels at kAudioRate; the first
  // two channels are left and right.
  void mix(float* out, int frames, int channels);

  // The output's own trim, 0..100 (clamped); the player's settings (MixSettings) come on top.
  void setVolume(int volume);
  int volume() const { return volume_.load(); }

  // A group's level against its usual one, 0..1 (clamped); 1 at first. The usual levels put the
  // music under the effects and the siren well under the engine.
  void setGroupLevel(AudioGroup group, float level);
  float groupLevel(AudioGroup group) const;
  // How far the music goes down under a blast or a sting.
  static constexpr float kMusicDuck = 0.5f;
  static constexpr float kCeiling = 0.891f;  // -1 dBFS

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
    bool ducks = false;    // the music goes down when it starts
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
    bool ducks = false;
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
  void want(const AudioSource::Sound& s, Id source, bool loop, bool orphan, Gains g);
  float limit(float left, float right);

  SynthCache synth_;  // main thread only
  std::vector<Wanted> wanted_;
  std::vector<LiveWanted> liveWanted_;
  double lastUpdate_ = -1;

  mutable std::mutex mutex_;  // guards everything below but volume_
  std::vector<Voice> voices_;
  std::vector<Live> live_;
  std::array<float, kAudioGroups> level_;        // set by the game
  std::array<float, kAudioGroups> groupTarget_;  // level with the duck applied
  std::array<float, kAudioGroups> groupGain_;    // where each group's gain has got to
  std::array<std::vector<float>, kAudioGroups> ramp_;
  bool still_ = false;                         // game time stands still
  std::array<float, kAudioGroups> running_{};  // 1 while a group plays, 0 once it has stopped
  std::vector<std::array<float, kAudioGroups>> runRamp_;
  float master_ = 1, musicUser_ = 1;  // from MixSettings
  int duckHold_ = 0;                  // samples the music stays down for
  bool duckDue_ = false;
  float duck_ = 1;
  float limiter_ = 1;
  std::vector<float> left_, right_;
  std::atomic<int> volume_{100};
};

}  // namespace pm
