// The game ships no sound files: every clip is generated from its name and length. A keyword in
// the name picks the voice (a siren, a gunshot, a rumble...), so new clips sound plausible without
// code changes. Samples are mono floats in [-1, 1] at kAudioRate.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace pm {

inline constexpr int kAudioRate = 44100;

enum class SynthVoice {
  Siren,   // two-tone, or a wail when the name ends in an even digit
  Shot,    // noise burst with a fast decay
  Rumble,  // low noise: a launch swells, an explosion hits and dies away
  Engine,  // low hum
  Blip,    // UI click
  Horn,    // two square notes at once
  Alarm,   // beeps
  Tone,    // anything else: a soft note
};

SynthVoice synthVoiceFor(std::string_view clipName);

// Sustained voices end where they began, so a looping source repeats without a click.
bool synthVoiceSustained(SynthVoice voice);

// The length a clip of unknown length (0) gets, in seconds.
double synthDefaultLength(SynthVoice voice);

// Longer clips are cut here; nothing in the game comes close.
inline constexpr double kSynthMaxLength = 60;

std::vector<float> synthesize(std::string_view clipName, double length);

// Generated clips by name and length. Not thread-safe: the main thread fills it, the sound
// thread only reads the sample buffers it hands out.
class SynthCache {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;
  Samples samples(const AudioClip& clip);

 private:
  std::map<std::pair<std::string, double>, Samples> cache_;
};

}  // namespace pm
