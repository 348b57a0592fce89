#include "platform/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pm {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Words of a clip name: "GunShot" -> gun shot, "UIClick" -> ui click, "engine hum" -> engine hum.
std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(std::exchange(cur, {}));
  };
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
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
  if (key.size() >= 4) return lower.find(key) != std::string::npos;
  return std::find(ws.begin(), ws.end(), key) != ws.end();
}

// Same noise for the same name on every machine and run.
class Noise {
 public:
  explicit Noise(std::string_view name) {
    state_ = 1469598103934665603ull;
    for (char c : name) state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    if (state_ == 0) state_ = 1;
  }
  float next() {  // [-1, 1)
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t x = state_ * 2685821657736338717ull;
    return static_cast<float>(static_cast<double>(x >> 11) / 4503599627370496.0 - 1.0);
  }

 private:
  uint64_t state_;
};

// A one-pole low-pass: cheap darkening of noise.
struct LowPass {
  explicit LowPass(double cutoff) : a(1 - std::exp(-kTwoPi * cutoff / kAudioRate)) {}
  double operator()(double x) { return y += a * (x - y); }
  double a, y = 0;
};

double level(SynthVoice v) {
  switch (v) {
    case SynthVoice::Shot: return 0.6;
    case SynthVoice::Rumble: return 0.7;
    case SynthVoice::Siren: return 0.45;
    case SynthVoice::Engine:
    case SynthVoice::Tone: return 0.35;
    default: return 0.4;
  }
}

// Fills `s` with the voice; `len` is the nominal length in seconds (sustained voices get a little
// more, which the loop crossfade folds back onto the start).
void render(SynthVoice v, const std::vector<std::string>& ws, const std::string& lower, std::vector<float>& s,
            double len, Noise& noise) {
  const double dt = 1.0 / kAudioRate;
  double phase = 0;
  switch (v) {
    case SynthVoice::Siren: {
      bool wail = !ws.empty() && std::isdigit(static_cast<unsigned char>(ws.back()[0])) &&
                  (ws.back().back() - '0') % 2 == 0;
      // Whole sweeps in the clip, so the pitch is where it started when the loop comes round.
      double sweep = len / std::max(1.0, std::round(len / 1.5));
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double f = wail ? 650 + 650 * (0.5 - 0.5 * std::cos(kTwoPi * t / sweep))
                        : (std::fmod(t, 1.0) < 0.5 ? 960 : 770);
        phase += kTwoPi * f * dt;
        s[i] = static_cast<float>(std::sin(phase) + 0.25 * std::sin(3 * phase));
      }
      break;
    }
    case SynthVoice::Shot: {
      LowPass tone(5000);
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double crack = tone(noise.next()) * std::exp(-t / 0.035);
        double thump = 0.8 * std::sin(kTwoPi * 110 * t) * std::exp(-t / 0.02);
        s[i] = static_cast<float>(crack + thump);
      }
      break;
    }
    case SynthVoice::Rumble: {
      bool launch = mentions(ws, lower, "missile") || mentions(ws, lower, "launch") || mentions(ws, lower, "rocket");
      LowPass a(launch ? 700 : 220), b(launch ? 900 : 160);
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double rumble = b(a(noise.next()));
        double env, sub;
        if (launch) {  // swells, then fades as it flies off
          env = std::min(1.0, t / 0.08) * std::pow(std::max(0.0, 1 - t / len), 1.5);
          sub = 0;
        } else {  // hits at once, dies away
          env = std::min(1.0, t / 0.005) * std::exp(-t / (0.3 * len));
          sub = 0.1 * std::sin(kTwoPi * 45 * t) * std::exp(-t / (0.15 * len));
        }
        s[i] = static_cast<float>(env * rumble + sub);
      }
      break;
    }
    case SynthVoice::Engine: {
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
        s[i] = t < 0.06 ? static_cast<float>(std::sin(kTwoPi * f * t) * std::exp(-t / 0.01)) : 0.0f;
      }
      break;
    }
    case SynthVoice::Horn: {
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double x = 0;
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
        double gate = std::clamp(std::min(in / 0.004, (0.12 - in) / 0.004), 0.0, 1.0);
        s[i] = static_cast<float>(gate * (std::sin(kTwoPi * 1050 * t) + 0.2 * std::sin(kTwoPi * 2100 * t)));
      }
      break;
    }
    case SynthVoice::Tone: {
      for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) * dt;
        double env = std::min(1.0, t / 0.02) * std::exp(-3 * t / len);
        s[i] = static_cast<float>(env * (std::sin(kTwoPi * 523 * t) + 0.2 * std::sin(kTwoPi * 1046 * t)));
      }
      break;
    }
  }
}

}  // namespace

SynthVoice synthVoiceFor(std::string_view clipName) {
  std::vector<std::string> ws = words(clipName);
  std::string lower;
  for (const std::string& w : ws) lower += w;
  auto any = [&](std::initializer_list<std::string_view> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return mentions(ws, lower, k); });
  };
  if (any({"siren"})) return SynthVoice::Siren;
  if (any({"shot", "gun", "rifle", "bullet"})) return SynthVoice::Shot;
  if (any({"missile", "rocket", "explosion", "explode", "boom", "blast"})) return SynthVoice::Rumble;
  if (any({"engine", "motor", "hum"})) return SynthVoice::Engine;
  if (any({"click", "button", "ui", "typing", "blip"})) return SynthVoice::Blip;
  if (any({"horn"})) return SynthVoice::Horn;
  if (any({"alarm", "beep"})) return SynthVoice::Alarm;
  return SynthVoice::Tone;
}

bool synthVoiceSustained(SynthVoice voice) {
  return voice == SynthVoice::Siren || voice == SynthVoice::Engine || voice == SynthVoice::Alarm;
}

double synthDefaultLength(SynthVoice voice) {
  switch (voice) {
    case SynthVoice::Siren: return 3.0;
    case SynthVoice::Shot: return 0.3;
    case SynthVoice::Rumble: return 1.5;
    case SynthVoice::Engine: return 2.0;
    case SynthVoice::Blip: return 0.1;
    case SynthVoice::Horn: return 0.8;
    case SynthVoice::Alarm: return 2.0;
    case SynthVoice::Tone: return 0.5;
  }
  return 0.5;
}

std::vector<float> synthesize(std::string_view clipName, double length) {
  const SynthVoice v = synthVoiceFor(clipName);
  if (!(length > 0)) length = synthDefaultLength(v);
  length = std::min(length, kSynthMaxLength);
  const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(length * kAudioRate)));
  const bool sustained = synthVoiceSustained(v);
  const size_t edge = std::min(n / 4, static_cast<size_t>(kAudioRate * (sustained ? 0.05 : 0.005)));

  std::vector<std::string> ws = words(clipName);
  std::string lower;
  for (const std::string& w : ws) lower += w;
  Noise noise(clipName);
  std::vector<float> s(sustained ? n + edge : n);
  render(v, ws, lower, s, length, noise);

  if (sustained) {
    // Fold the overrun onto the start: the last sample then runs straight into the first.
    for (size_t i = 0; i < edge; ++i) {
      float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(edge);
      s[i] = s[i] * w + s[n + i] * (1 - w);
    }
    s.resize(n);
  } else {
    // End at silence: a sound cut off mid-wave clicks.
    for (size_t i = 0; i < edge; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(edge);
  }

  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  if (peak > 0) {
    float gain = static_cast<float>(level(v)) / peak;
    for (float& x : s) x *= gain;
  }
  return s;
}

SynthCache::Samples SynthCache::samples(const AudioClip& clip) {
  auto key = std::make_pair(clip.name, clip.length);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  Samples made = std::make_shared<const std::vector<float>>(synthesize(clip.name, clip.length));
  cache_.emplace(std::move(key), made);
  return made;
}

}  // namespace pm
