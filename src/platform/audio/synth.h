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
  Siren,     // a yelp, or a wail when the name ends in an even digit
  Music,     // a looping tune: drums, bass and a lead ("menu" in the name: the menus' theme)
  Shot,      // noise through a resonant body, with a low thump
  Rumble,    // a launch whooshes away; an explosion hits with a sub-bass drop and debris
  Engine,    // low hum
  Blip,      // UI click
  Horn,      // two square notes at once
  Alarm,     // beeps
  Thump,     // a body hitting something
  Impact,    // metal struck: a hit on the player
  Footstep,  // a heavy foot landing
  Servo,     // motors whining between mechanical clanks
  Ambience,  // distant traffic and wind
  Tone,      // anything else: a soft note
};

SynthVoice synthVoiceFor(std::string_view clipName);

// Mix groups, each with its own level in the mixer.
enum class AudioGroup { Music, Effects, Siren, UI };
inline constexpr int kAudioGroups = 4;
AudioGroup audioGroupFor(SynthVoice voice);

// Sustained voices end where they began, so a looping source repeats without a click.
bool synthVoiceSustained(SynthVoice voice);

// How near (metres) the listener must be to hear a spatial sound at its full level: a blast
// carries further than a footstep.
float synthReach(SynthVoice voice);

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
