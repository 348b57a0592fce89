// The game ships no sound files: every clip is generated from its name and length. A keyword in
// the name picks the voice (a siren, a gunshot, a rumble...), so new clips sound plausible without
// code changes. Samples are mono floats in [-1, 1] at kAudioRate.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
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
  Crash,     // a car striking something: "light", "medium" or "heavy" in the name picks the variant
  Impact,    // metal struck: a hit on the player
  Footstep,  // a heavy foot landing
  Servo,     // motors whining between mechanical clanks
  Ambience,  // distant traffic and wind
  Sting,     // a short musical phrase over the mix: "kill", "win" or "lose" in the name
  Ping,      // a bullet glancing off armour
  Tone,      // anything else: a soft note
};

SynthVoice synthVoiceFor(std::string_view clipName);

// Mix groups (buses), each with its own level in the mixer. Effects are weapons, blasts, steps and
// the city; Vehicle the cars (engines, tyres, crashes, horns); Stinger the musical phrases that
// mark a kill or an outcome. Effects, Vehicle and Siren are the world's sounds: they stand still
// while game time does.
enum class AudioGroup { Music, Effects, Vehicle, Siren, UI, Stinger };
inline constexpr int kAudioGroups = 6;
AudioGroup audioGroupFor(SynthVoice voice);
bool audioGroupInWorld(AudioGroup group);

// Whether a clip pushes the music down while it sounds: blasts and stings.
bool synthDucksMusic(std::string_view clipName);

// Voices that get a few takes (pitch and noise differ by a few per cent), so a repeated gunshot or
// crash does not sound like the same sample fired again.
bool synthVaried(SynthVoice voice);
inline constexpr int kSynthTakes = 4;

// Sustained voices end where they began, so a looping source repeats without a click.
bool synthVoiceSustained(SynthVoice voice);

// How near (metres) the listener must be to hear a spatial sound at its full level: a blast
// carries further than a footstep.
float synthReach(SynthVoice voice);

// The length a clip of unknown length (0) gets, in seconds.
double synthDefaultLength(SynthVoice voice);

// Longer clips are cut here; the longest tunes run a minute and a half.
inline constexpr double kSynthMaxLength = 120;

// `take` (0..kSynthTakes-1) picks one of a varied voice's takes; 0 is the plain one.
std::vector<float> synthesize(std::string_view clipName, double length, int take = 0);

// Generated clips by name and length. Not thread-safe: the main thread fills it, the sound
// thread only reads the sample buffers it hands out. Clips longer than kLongClip seconds (the
// tunes) are kept only while something holds them, and, when `background` is on, made on a
// thread of their own: until they are ready, samples() gives nothing for them.
class SynthCache {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;
  static constexpr double kLongClip = 20;

  SynthCache() = default;
  SynthCache(const SynthCache&) = delete;
  SynthCache& operator=(const SynthCache&) = delete;
  ~SynthCache();  // waits for any clip still being made

  Samples samples(const AudioClip& clip, int take = 0);
  bool background = false;

 private:
  struct Entry {
    Samples ready;
    std::future<Samples> making;
  };
  std::map<std::tuple<std::string, double, int>, Entry> cache_;
};

}  // namespace pm
