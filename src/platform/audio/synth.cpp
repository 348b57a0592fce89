/*
 * Turns a clip's name into sound: the words in the name pick a voice, and the voice is computed
 * sample by sample. The same voice also decides the bus, the reach, the default length, and
 * whether the sound loops, comes in several takes or pushes the music down, so renaming a clip can
 * change all of these. A name goes through words and synthVoiceFor to render, and synthesize then
 * resamples a take, closes the loop or fades the end, and sets the peak last. SynthCache keeps the
 * results by name, length and take; its map has no lock, so its calls must come from one thread.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/synth_dsp.h"
#include "platform/audio/synth_hits.h"
#include "platform/audio/synth_music.h"

namespace pm {

namespace {

// Words of a clip name: "GunShot" -> gun shot, "UIClick" -> ui click, "engine hum" -> engine hum.
std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    // Empty words are not stored, so callers may read the first and last character of a word
    // without checking.
    if (!cur.empty()) out.push_back(std::exchange(cur, {}));
  };
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
    // A non-empty word means the character before was a letter or digit, so name[i - 1] is in
    // range.
    if (!cur.empty()) {
      unsigned char prev = static_cast<unsigned char>(name[i - 1]);
      bool next_lower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
      if ((std::isupper(c) && (std::islower(prev) || (std::isupper(prev) && next_lower))) ||
          (std::isdigit(c) != 0) != (std::isdigit(prev) != 0)) {
        flush();
      }
    }
    cur.push_back(static_cast<char>(std::tolower(c)));
  }
  flush();
  return out;
}

// Long keywords match anywhere ("shotgun", "explosions"); short ones only as a whole word, so
// "ui" is not found in "build" nor "hum" in "human".
bool mentions(const std::vector<std::string>& ws, const std::string& lower, std::string_view key) {
  // The joined name has no gaps, so a long key also matches across words: "FootStep" is found as
  // "footstep".
  if (key.size() >= 4) return lower.find(key) != std::string::npos;
  return std::find(ws.begin(), ws.end(), key) != ws.end();
}

using dsp::Biquad;
using dsp::kTwoPi;
using dsp::LowPass;
using dsp::Noise;

// The peak that synthesize scales each finished voice to, before the take's own factor. A voice
// without a case here, such as Blip, gets 0.4.
double level(SynthVoice v) {
  switch (v) {
    case SynthVoice::Shot:
      return 0.75;
    case SynthVoice::Rumble:
      return 0.85;
    case SynthVoice::Siren:
      return 0.45;
    case SynthVoice::Thump:
      return 0.8;
    case SynthVoice::Crash:
      return 0.85;
    case SynthVoice::Impact:
      return 0.6;
    case SynthVoice::Ping:
      return 0.5;
    case SynthVoice::Sting:
      return 0.6;
    case SynthVoice::Footstep:
      return 0.5;
    case SynthVoice::Servo:
      return 0.7;
    case SynthVoice::Music:
      return 0.5;
    case SynthVoice::Ambience:
      return 0.12;
    case SynthVoice::Alarm:  // a struck car's alarm must not outdo the crash that set it off
      return 0.22;
    case SynthVoice::Horn:
      return 0.3;
    case SynthVoice::Engine:
    case SynthVoice::Tone:
      return 0.35;
    default:
      return 0.4;
  }
}

// Fills `s` with the voice; `len` is the nominal length in seconds (sustained voices get a little
// more, which the loop crossfade folds back onto the start).
void render(SynthVoice v, const std::vector<std::string>& ws, const std::string& lower, std::vector<float>& s,
            double len, Noise& noise) {
  const double dt = 1.0 / kAudioRate;
  // Voices whose pitch moves add to this phase sample by sample; taking the sine of a changing
  // frequency times t would make the wave jump.
  double phase = 0;
  switch (v) {
    case SynthVoice::Siren: {
      bool wail = !ws.empty() && std::isdigit(static_cast<unsigned char>(ws.back()[0])) &&
                  (ws.back().back() - '0') % 2 == 0;
      // Whole sweeps in the clip, so the pitch is where it started when the loop comes round: a
      // wail rises and falls over about 5 s, a yelp sweeps about three times a second.
      double period = wail ? 5.0 : 0.3;
      // The period is bent to fit the clip: a 1 s yelp holds round(3.33) = 3 sweeps of 0.333 s.
      // The lower bound of 1 matters when a clip is under half a period, as a 2 s wail is:
      // round(0.4) is 0, which would divide by zero.
      double sweep = len / std::max(1.0, std::round(len / period));
      LowPass horn(6000, kAudioRate);  // the loudspeaker's horn takes the edge off the square
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double u = std::fmod(t, sweep) / sweep;
        // The wail glides up and falls back slower; the yelp rises fast and drops.
        double shape = wail ? std::pow(std::sin(std::numbers::pi * u), 1.4)
                            : std::sin(0.5 * std::numbers::pi * std::min(1.0, u / 0.8));
        // The wail moves between 600 and 1400 Hz. The yelp starts at 700, reaches 1350 at u = 0.8,
        // stays there and falls back at once when the next sweep begins.
        double f = wail ? 600 + 800 * shape : 700 + 650 * shape;
        phase += kTwoPi * f * dt;
        double x = 0;
        for (int h = 1; h <= 9; h += 2) x += std::sin(h * phase) / h;  // square-ish: odd harmonics
        s[i] = static_cast<float>(horn(x));
      }
      break;
    }
    case SynthVoice::Shot:
      renderShot(s, noise);
      break;
    case SynthVoice::Crash:
      renderCrash(mentions(ws, lower, "heavy")    ? CrashWeight::Heavy
                  : mentions(ws, lower, "medium") ? CrashWeight::Medium
                                                  : CrashWeight::Light,
                  s, noise);
      break;
    case SynthVoice::Ping:
      renderPing(s, noise);
      break;
    case SynthVoice::Sting:
      // "win" has three letters, so it must be a word of its own: "StingWin" gives Win, while
      // "StingWinner" falls through to Kill. A losing word is looked for first.
      renderSting(mentions(ws, lower, "lose") || mentions(ws, lower, "fail") ? Sting::Lose
                  : mentions(ws, lower, "win")                               ? Sting::Win
                                                                             : Sting::Kill,
                  s);
      break;
    case SynthVoice::Rumble: {
      bool launch =
          mentions(ws, lower, "missile") || mentions(ws, lower, "launch") || mentions(ws, lower, "rocket");
      // The same voice covers two different sounds, so the launch words are looked up again here
      // to tell them apart.
      if (launch) {  // ignition, then a whoosh whose pitch rises as it flies off
        Biquad whoosh = Biquad::bandPass(400, 1.5, kAudioRate);
        LowPass low(300, kAudioRate);
        for (size_t i = 0; i < s.size(); ++i) {
          double t = static_cast<double>(i) * dt;
          double u = t / len;
          // The filter is retuned once in 64 samples instead of at each one. Its centre goes from
          // 400 Hz through 1050 Hz halfway (400 + 2600 * 0.25) towards 3000 Hz at the end.
          if (i % 64 == 0) whoosh.retune(400 + 2600 * u * u, 1.5, kAudioRate);
          double n = noise.next();
          // The max keeps the base of the power from going negative, which with an exponent of 1.2
          // would give NaN.
          double env = std::min(1.0, t / 0.04) * std::pow(std::max(0.0, 1 - u), 1.2);
          phase += kTwoPi * (70 + 40 * std::exp(-t / 0.05)) * dt;
          // Added outside the envelope, so the ignition is heard at once while the whoosh is still
          // swelling over its first 40 ms.
          double ignition = 0.6 * std::sin(phase) * std::exp(-t / 0.09);
          s[i] = static_cast<float>(env * (1.6 * whoosh(n) + 0.5 * low(n)) + ignition);
        }
      } else {  // a blast, a sub-bass drop under a long rumble, debris pattering down
        LowPass a(220, kAudioRate), b(160, kAudioRate);
        Biquad debris = Biquad::highPass(2500, 0.7, kAudioRate);
        double grit = 0;
        for (size_t i = 0; i < s.size(); ++i) {
          double t = static_cast<double>(i) * dt;
          double n = noise.next();
          // The decay follows the length: at the default 1.5 s the rumble falls with a time
          // constant of 0.45 s and the sub-bass with 0.33 s, so a longer clip is a longer blast
          // rather than one with a silent tail.
          double env = std::min(1.0, t / 0.004) * std::exp(-t / (0.3 * len));
          phase += kTwoPi * (35 + 60 * std::exp(-t / 0.25)) * dt;
          double sub = 1.4 * std::sin(phase) * std::min(1.0, t / 0.004) * std::exp(-t / (0.22 * len));
          double blast = 0.3 * n * std::exp(-t / 0.03);
          // Sparse clicks whose density falls as the pieces land.
          if (t > 0.08 && noise.next() > 1 - 0.004 * std::exp(-t / (0.4 * len)) * 2) grit = noise.next();
          // Each piece is a jump that then halves about every 138 samples; the high-pass below
          // keeps the sharp edge and drops the slow tail.
          grit *= 0.995;
          // Two low-passes in series cut the hiss more steeply than one would, and the factor of
          // 2.5 makes up for the level they take away.
          s[i] = static_cast<float>(env * 2.5 * b(a(n)) + sub + blast + 0.6 * debris(grit));
        }
      }
      break;
    }
    case SynthVoice::Engine: {
      // At the default 2 s this makes 96 whole cycles and the 7 Hz flutter 14, so both are back at
      // their start when the loop comes round. Other lengths rely on the crossfade alone.
      const double f0 = 48;
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        phase += kTwoPi * f0 * dt;
        double x = 0;
        for (int k = 1; k <= 6; ++k) x += std::sin(k * phase) / k;
        s[i] = static_cast<float>(x * (1 + 0.15 * std::sin(kTwoPi * 7 * t)));
      }
      break;
    }
    case SynthVoice::Blip: {
      double f = mentions(ws, lower, "typing") ? 2600 : 1800;
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        // The envelope is down to e^-6, about a quarter of a per cent, at 0.06 s, so the cut to
        // silence there isn't heard.
        s[i] = t < 0.06 ? static_cast<float>(std::sin(kTwoPi * f * t) * std::exp(-t / 0.01)) : 0.0f;
      }
      break;
    }
    case SynthVoice::Horn: {
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double x = 0;
        // Two notes about a major third apart sound together.
        for (double f : {370.0, 466.0}) {
          for (int h = 1; h <= 9; h += 2) x += std::sin(kTwoPi * f * h * t) / h;  // a square, softened
        }
        s[i] = static_cast<float>(x * std::min(1.0, t / 0.008));
      }
      break;
    }
    case SynthVoice::Alarm: {
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double in = std::fmod(t, 0.2);  // 0.12 s on, 0.08 s off, with short edges
        // The smaller of the distances to the two edges sets the gate: 2 ms in it is 0.5, at 60 ms
        // it is clamped to 1, and past 120 ms the second term is negative, which gives 0.
        double gate = std::clamp(std::min(in / 0.004, (0.12 - in) / 0.004), 0.0, 1.0);
        s[i] = static_cast<float>(gate * (std::sin(kTwoPi * 1050 * t) + 0.2 * std::sin(kTwoPi * 2100 * t)));
      }
      break;
    }
    case SynthVoice::Music: {
      // A mission's tune and its combat layer share the seed: the name without "combat".
      std::string seed;
      // Only the whole word is dropped: "MissionMusicCombat" and "MissionMusic" both give
      // "missionmusic", so the two layers are made from one seed.
      for (const std::string& w : ws) seed += w == "combat" ? "" : w;
      renderMusic(mentions(ws, lower, "menu")     ? Tune::Menu
                  : mentions(ws, lower, "combat") ? Tune::Combat
                                                  : Tune::Mission,
                  seed, s, len);
      break;
    }
    case SynthVoice::Thump: {
      LowPass dull(500, kAudioRate);
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        // The pitch drops from 85 Hz towards 40 Hz within a few hundredths of a second, which
        // makes it a blow rather than a note.
        phase += kTwoPi * (40 + 45 * std::exp(-t / 0.04)) * dt;
        s[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.12) +
                                  1.5 * dull(noise.next()) * std::exp(-t / 0.025));
      }
      break;
    }
    case SynthVoice::Impact: {
      const double partials[] = {420, 1130, 1870, 2650};  // inharmonic: struck plate, not a note
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double x = 0;
        // Higher partials start quieter and die sooner: the last has a quarter of the first one's
        // amplitude and a decay of 0.12 / 2.8 = 0.043 s against 0.12 s.
        for (size_t k = 0; k < 4; ++k)
          x += std::sin(kTwoPi * partials[k] * t) * std::exp(-t / (0.12 / (1 + 0.6 * k))) / (1 + k);
        double thud = std::sin(kTwoPi * 85 * t) * std::exp(-t / 0.05);
        s[i] = static_cast<float>(x + thud + 0.4 * noise.next() * std::exp(-t / 0.008));
      }
      break;
    }
    case SynthVoice::Footstep: {
      LowPass dirt(450, kAudioRate);
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        phase += kTwoPi * (45 + 25 * std::exp(-t / 0.03)) * dt;
        double thud = std::sin(phase) * std::exp(-t / 0.07);
        double scuff = 1.5 * dirt(noise.next()) * std::exp(-t / 0.03);
        double tick = 0.25 * std::sin(kTwoPi * 2100 * t) * std::exp(-t / 0.01);
        // The 2 ms ramp covers all three parts, because the noise in the scuff would otherwise
        // start with a click.
        s[i] = static_cast<float>(std::min(1.0, t / 0.002) * (thud + scuff + tick));
      }
      break;
    }
    case SynthVoice::Servo: {
      // Three motor runs, each ending in a clank, spread over the clip.
      Biquad whine = Biquad::bandPass(900, 3, kAudioRate);
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double u = 3 * t / len;
        // A t that reached len would make u 3; the limit keeps it in the third run instead of
        // opening a fourth.
        int run = std::min(2, static_cast<int>(u));
        double in = u - run;  // 0..1 within the run
        // The motor rises over the first twentieth of its run and is silent from 0.8 on, just
        // before the clank at 0.82. In the default 2 s clip a run lasts 0.67 s and its clank comes
        // 0.55 s in.
        double motor = in < 0.8 ? std::min(1.0, in / 0.05) * std::min(1.0, (0.8 - in) / 0.05) : 0;
        // The runs start at 260, 340 and 420 Hz, and each climbs to 1.96 times its start by the
        // time the motor stops.
        double f = (260 + 80 * run) * (1 + 1.2 * std::min(in, 0.8));
        phase += kTwoPi * f * dt;
        // The fractional part of the phase in turns, stretched to -1..1, is a sawtooth.
        double saw = 2 * (phase / kTwoPi - std::floor(phase / kTwoPi)) - 1;
        double x = 0.5 * motor * whine(saw + 0.1 * noise.next());
        // Seconds since this run's clank; negative before it, when nothing is added.
        double sinceClank = (in - 0.82) * len / 3;
        if (sinceClank >= 0) {
          double e = std::exp(-sinceClank / 0.05);
          x += e * (std::sin(kTwoPi * 620 * sinceClank) + 0.6 * std::sin(kTwoPi * 1570 * sinceClank) +
                    0.8 * std::sin(kTwoPi * 95 * sinceClank) +
                    0.5 * noise.next() * std::exp(-sinceClank / 0.006));
        }
        s[i] = static_cast<float>(x);
      }
      break;
    }
    case SynthVoice::Ambience: {
      // Distant traffic: a low, slowly swelling roar; wind: a band of noise that gusts.
      LowPass roarA(180, kAudioRate), roarB(120, kAudioRate);
      Biquad wind = Biquad::bandPass(550, 0.8, kAudioRate);
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        // The swell makes one cycle per clip and the gusts two and three, so they are where they
        // began when the loop comes round.
        double swell = 0.7 + 0.3 * std::sin(kTwoPi * t / len + 1.0);
        double gust = 0.5 + 0.5 * std::sin(kTwoPi * 2 * t / len) * std::sin(kTwoPi * 3 * t / len);
        double n = noise.next();
        // The wind draws its own noise, so it doesn't move in step with the roar.
        s[i] = static_cast<float>(4 * swell * roarB(roarA(n)) + 0.5 * gust * wind(noise.next()));
      }
      break;
    }
    case SynthVoice::Tone: {
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        // The decay is scaled by the length, so any tone ends at about 5% (e^-3) before the
        // closing fade.
        double env = std::min(1.0, t / 0.02) * std::exp(-3 * t / len);
        s[i] = static_cast<float>(env * (std::sin(kTwoPi * 523 * t) + 0.2 * std::sin(kTwoPi * 1046 * t)));
      }
      break;
    }
  }
}

}  // namespace

// The first matching line wins, so the order is part of the rules: "MissileHit" is a Rumble, not
// an Impact, and "RocketEngine" a Rumble, not an Engine. A name with no known word becomes a Tone.
// A new key must be checked against the lines above it and against names that merely contain it.
SynthVoice synthVoiceFor(std::string_view clipName) {
  std::vector<std::string> ws = words(clipName);
  std::string lower;
  for (const std::string& w : ws) lower += w;
  auto any = [&](std::initializer_list<std::string_view> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return mentions(ws, lower, k); });
  };
  if (any({"siren"})) return SynthVoice::Siren;
  if (any({"sting"})) return SynthVoice::Sting;
  if (any({"music", "theme"})) return SynthVoice::Music;
  if (any({"shot", "gun", "rifle", "bullet"})) return SynthVoice::Shot;
  if (any({"missile", "rocket", "explosion", "explode", "boom", "blast"})) return SynthVoice::Rumble;
  if (any({"engine", "motor", "hum"})) return SynthVoice::Engine;
  if (any({"click", "button", "ui", "typing", "blip"})) return SynthVoice::Blip;
  if (any({"horn"})) return SynthVoice::Horn;
  if (any({"alarm", "beep"})) return SynthVoice::Alarm;
  if (any({"crash"})) return SynthVoice::Crash;
  if (any({"armour", "armor", "ricochet"})) return SynthVoice::Ping;
  if (any({"thump", "collision", "bump"})) return SynthVoice::Thump;
  if (any({"hit", "impact", "damage"})) return SynthVoice::Impact;
  if (any({"footstep", "step", "stomp"})) return SynthVoice::Footstep;
  if (any({"servo", "transform"})) return SynthVoice::Servo;
  if (any({"ambience", "ambient", "wind"})) return SynthVoice::Ambience;
  return SynthVoice::Tone;
}

// Voices not listed, ambience and the fallback tone among them, go to Effects and so stop with the
// world when the game stands still.
AudioGroup audioGroupFor(SynthVoice voice) {
  switch (voice) {
    case SynthVoice::Siren:
      return AudioGroup::Siren;
    case SynthVoice::Music:
      return AudioGroup::Music;
    case SynthVoice::Blip:
      return AudioGroup::UI;
    case SynthVoice::Sting:
      return AudioGroup::Stinger;
    case SynthVoice::Engine:
    case SynthVoice::Horn:
    case SynthVoice::Alarm:
    case SynthVoice::Thump:
    case SynthVoice::Crash:
      return AudioGroup::Vehicle;
    default:
      return AudioGroup::Effects;
  }
}

// The mixer fades these groups out and holds their place while the time scale is 0. A group added
// to the enum plays on through a pause unless it is named here.
bool audioGroupInWorld(AudioGroup group) {
  return group == AudioGroup::Effects || group == AudioGroup::Vehicle || group == AudioGroup::Siren;
}

// Stings duck the music, and so do blasts, but a launch doesn't unless the name also says
// explosion: "BigBoom" and "RocketExplosion" duck, "MissileLaunch" doesn't.
bool synthDucksMusic(std::string_view clipName) {
  SynthVoice v = synthVoiceFor(clipName);
  if (v == SynthVoice::Sting) return true;
  if (v != SynthVoice::Rumble) return false;
  std::vector<std::string> ws = words(clipName);
  std::string lower;
  for (const std::string& w : ws) lower += w;
  return !(mentions(ws, lower, "missile") || mentions(ws, lower, "launch") ||
           mentions(ws, lower, "rocket")) ||
         mentions(ws, lower, "explosion");
}

// Voices outside this list have a single take; synthesize and the cache both turn any other number
// into 0. No voice may be here and in synthVoiceSustained as well: the buffer for a shifted take
// has no room for the overrun a loop needs.
bool synthVaried(SynthVoice voice) {
  return voice == SynthVoice::Shot || voice == SynthVoice::Crash || voice == SynthVoice::Impact ||
         voice == SynthVoice::Ping || voice == SynthVoice::Thump || voice == SynthVoice::Footstep;
}

// Voices meant to loop. Any other voice is faded to silence at its end, so looping one leaves a
// short dip at each turn.
bool synthVoiceSustained(SynthVoice voice) {
  return voice == SynthVoice::Siren || voice == SynthVoice::Engine || voice == SynthVoice::Alarm ||
         voice == SynthVoice::Music || voice == SynthVoice::Ambience;
}

// Metres from the ear within which the mixer plays the voice at full level. At 80 m a Rumble is
// still at 40/80 * (1 - 40/160) = 0.375, while a voice with a reach of 10 is down to about 0.08.
float synthReach(SynthVoice voice) {
  switch (voice) {
    case SynthVoice::Rumble:
      return 40;
    case SynthVoice::Siren:
      return 20;
    case SynthVoice::Horn:
    case SynthVoice::Alarm:
    case SynthVoice::Shot:
      return 15;
    default:
      return 10;  // the chase camera rides about 9 m from the car
  }
}

// Seconds used when a clip gives no positive length; the cache also uses it to tell whether a clip
// is long enough to be made in the background.
double synthDefaultLength(SynthVoice voice) {
  switch (voice) {
    case SynthVoice::Siren:
      return 3.0;
    case SynthVoice::Shot:
      return 0.3;
    case SynthVoice::Rumble:
      return 1.5;
    case SynthVoice::Engine:
      return 2.0;
    case SynthVoice::Blip:
      return 0.1;
    case SynthVoice::Horn:
      return 0.8;
    case SynthVoice::Alarm:
      return 2.0;
    case SynthVoice::Thump:
      return 0.4;
    case SynthVoice::Crash:
      return 1.0;
    case SynthVoice::Ping:
      return 0.3;
    case SynthVoice::Sting:
      return 2.0;
    case SynthVoice::Impact:
      return 0.35;
    case SynthVoice::Footstep:
      return 0.25;
    case SynthVoice::Servo:
      return 2.0;
    case SynthVoice::Music:
      return 90.0;
    case SynthVoice::Ambience:
      return 8.0;
    case SynthVoice::Tone:
      return 0.5;
  }
  return 0.5;
}

std::vector<float> synthesize(std::string_view clipName, double length, int take) {
  const SynthVoice v = synthVoiceFor(clipName);
  take = synthVaried(v) ? std::clamp(take, 0, kSynthTakes - 1) : 0;
  // Written as a negation so that NaN, which fails every comparison, also gets the default.
  if (!(length > 0)) length = synthDefaultLength(v);
  length = std::min(length, kSynthMaxLength);
  // At least one sample, however short the clip: the mixer reads at its cursor before checking the
  // end and takes a loop's cursor modulo the size, so an empty buffer would break both.
  const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(length * kAudioRate)));
  const bool sustained = synthVoiceSustained(v);
  // The crossfade is 50 ms and the closing fade 5 ms, but neither takes more than a quarter of the
  // clip. Under four samples the edge is 0 and the loops below do nothing.
  const size_t edge = std::min(n / 4, static_cast<size_t>(kAudioRate * (sustained ? 0.05 : 0.005)));

  std::vector<std::string> ws = words(clipName);
  std::string lower;
  for (const std::string& w : ws) lower += w;
  // A take is the voice a few per cent higher or lower (rendered longer or shorter and read back
  // at the clip's rate), from its own noise, a little louder or softer.
  constexpr double kPitch[kSynthTakes] = {1.0, 0.96, 1.04, 1.02};
  constexpr double kLevel[kSynthTakes] = {1.0, 0.95, 0.97, 0.93};
  const double pitch = kPitch[take];
  // Each take hands Noise a different string, such as "GunShot" and "GunShot#1", while take 0 uses
  // the plain name.
  Noise noise(take == 0 ? std::string(clipName) : std::string(clipName) + "#" + std::to_string(take));
  std::vector<float> s(sustained ? n + edge : n);
  if (pitch == 1.0) {
    render(v, ws, lower, s, length, noise);
  } else {
    // Two spare samples keep at[k + 1] in range: with n = 1000 and a pitch of 1.04 there are 1042,
    // and the last read falls at 1038.96, between 1038 and 1039.
    std::vector<float> at(static_cast<size_t>(std::ceil(static_cast<double>(n) * pitch)) + 2);
    // The length is scaled along with the buffer, so envelopes that depend on it still finish at
    // the end of the clip once it is read back.
    render(v, ws, lower, at, length * pitch, noise);
    for (size_t i = 0; i < s.size(); ++i) {
      double x = static_cast<double>(i) * pitch;
      size_t k = std::min(static_cast<size_t>(x), at.size() - 2);
      double f = x - static_cast<double>(k);
      s[i] = static_cast<float>(at[k] * (1 - f) + at[k + 1] * f);
    }
  }

  if (sustained) {
    // Fold the overrun onto the start: the last sample then runs straight into the first.
    for (size_t i = 0; i < edge; ++i) {
      // The half keeps the weights even about the middle: an edge of 4 gives 0.125, 0.375, 0.625
      // and 0.875. The first sample is thus mostly s[n], the one that naturally follows s[n - 1].
      float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(edge);
      s[i] = s[i] * w + s[n + i] * (1 - w);
    }
    s.resize(n);
  } else {
    // End at silence: a sound cut off mid-wave clicks.
    for (size_t i = 0; i < edge; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(edge);
  }

  // Measured after the fold or fade, since either can change the peak.
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  // A silent buffer is left alone; scaling it would divide by zero.
  if (peak > 0) {
    // The menus' theme plays alone; a mission's tunes sit under its effects.
    const double alone = v == SynthVoice::Music && mentions(ws, lower, "menu") ? 1.6 : 1.0;
    // A Shot's take 1 peaks at 0.75 * 0.95 = 0.71, and the menu's theme at 0.5 * 1.6 = 0.8.
    float gain = static_cast<float>(level(v) * kLevel[take] * alone) / peak;
    for (float& x : s) x *= gain;
  }
  return s;
}

// A running task can't be cancelled, so shutting down while a tune is being made waits until it is
// finished.
SynthCache::~SynthCache() {
  for (auto& [key, entry] : cache_) {
    if (entry.making.valid()) entry.making.wait();
  }
}

// Returns null while a long clip is still being made. The mixer then skips the sound for that
// frame and asks again on the next, which is also when a finished tune is picked up.
SynthCache::Samples SynthCache::samples(const AudioClip& clip, int take) {
  // Without this, a voice with a single take would be made and stored again under each take
  // number.
  if (!synthVaried(synthVoiceFor(clip.name))) take = 0;
  auto key = std::make_tuple(clip.name, clip.length, take);
  if (auto it = cache_.find(key); it != cache_.end()) {
    Entry& e = it->second;
    // The zero wait only asks whether the task is done. Calling get leaves the future invalid, so
    // later calls go straight to the stored samples.
    if (e.making.valid() && e.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      e.ready = e.making.get();
    return e.ready;
  }
  // A long clip nothing plays any more (the last mission's tunes) is let go: a tune is tens of
  // megabytes, and a session goes through many.
  std::erase_if(cache_, [](const auto& entry) {
    const Samples& s = entry.second.ready;
    // A count of 1 means the cache alone holds the samples; a playing voice has its own share.
    // Entries still being made have no samples yet and stay, as dropping their future would block
    // until the task ended.
    return s && s.use_count() == 1 && static_cast<double>(s->size()) > kLongClip * kAudioRate;
  });
  // The name and length are copied, because the task may run on after the caller's clip is gone.
  auto make = [name = clip.name, length = clip.length, take] {
    return std::make_shared<const std::vector<float>>(synthesize(name, length, take));
  };
  // Settled the same way as in synthesize, so a Music clip with length 0 counts as its default 90
  // s and not as a short one.
  const double length = clip.length > 0 ? clip.length : synthDefaultLength(synthVoiceFor(clip.name));
  Entry& e = cache_[key];
  if (background && std::min(length, kSynthMaxLength) > kLongClip) {
    // A tune takes a good part of a second to make: a frame must not wait for it.
    e.making = std::async(std::launch::async, make);
    return nullptr;
  }
  // Short clips, and all clips when background is off, are made here while the caller waits.
  e.ready = make();
  return e.ready;
}

}  // namespace pm
