#include "platform/audio/synth_hits.h"

#include <cmath>

#include "platform/audio/synth.h"

namespace pm {

using dsp::Biquad;
using dsp::kTwoPi;
using dsp::LowPass;

namespace {
constexpr double kDt = 1.0 / kAudioRate;
}  // namespace

void renderShot(std::vector<float>& s, dsp::Noise& noise) {
  // The crack is the first few milliseconds, bright; the body a resonant burst with a thump that
  // drops in pitch; the tail the street answering, dark and long, with one slap off a wall.
  Biquad crack = Biquad::highPass(3500, 0.8, kAudioRate);
  Biquad body = Biquad::bandPass(900, 1.4, kAudioRate);
  LowPass tailTone(1400, kAudioRate);
  LowPass tailDark(900, kAudioRate);
  const size_t slap = static_cast<size_t>(0.055 * kAudioRate);
  std::vector<float> dry(s.size());
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) * kDt;
    double n = noise.next();
    double c = 1.4 * crack(n) * std::exp(-t / 0.004) + (i < 3 ? 0.8 : 0.0);
    phase += kTwoPi * (60 + 110 * std::exp(-t / 0.02)) * kDt;
    double b = 1.8 * body(n) * std::exp(-t / 0.03) + 1.1 * std::sin(phase) * std::exp(-t / 0.05);
    double tail = 0.9 * tailDark(tailTone(noise.next())) * std::min(1.0, t / 0.01) * std::exp(-t / 0.12);
    dry[i] = static_cast<float>(c + b);
    s[i] = static_cast<float>(dry[i] + tail + (i >= slap ? 0.25 * dry[i - slap] : 0.0));
  }
}

void renderCrash(CrashWeight weight, std::vector<float>& s, dsp::Noise& noise) {
  // Every crash thuds; from medium on the panels crumple (noise chopped into crackles through a
  // metal band and a few inharmonic ringing partials); a heavy one adds glass and debris after.
  const int w = static_cast<int>(weight);
  const double boomTau = 0.08 + 0.06 * w, crunchLen = 0.06 + 0.15 * w;
  Biquad metal = Biquad::bandPass(1300, 1.1, kAudioRate);
  Biquad low = Biquad::lowPass(700, 0.8, kAudioRate);
  Biquad glass = Biquad::highPass(4500, 0.9, kAudioRate);
  const double ring[] = {380, 910, 1610, 2370};
  double phase = 0, crackle = 0, tinkle = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) * kDt;
    double n = noise.next();
    phase += kTwoPi * (45 + (60 + 20 * w) * std::exp(-t / 0.03)) * kDt;
    double x = (1.2 + 0.3 * w) * std::sin(phase) * std::exp(-t / boomTau) * std::min(1.0, t / 0.001);
    x += 1.4 * low(n) * std::exp(-t / 0.03);
    if (w > 0) {
      if (i % 160 == 0) crackle = 0.3 + 0.7 * std::abs(noise.next());  // a new crumple every ~4 ms
      double crunch = t < crunchLen ? 1.0 : std::exp(-(t - crunchLen) / 0.05);
      x += (0.8 + 0.4 * w) * crackle * metal(n) * crunch;
      for (size_t k = 0; k < 4; ++k)
        x += 0.25 * w * std::sin(kTwoPi * ring[k] * (1 + 0.02 * w) * t) * std::exp(-t / (0.25 / (1 + k)));
    }
    if (w == 2 && t > 0.05) {
      // Sparse shards whose density falls as they land.
      if (noise.next() > 1 - 0.006 * std::exp(-(t - 0.05) / 0.35)) tinkle = noise.next();
      tinkle *= 0.997;
      x += 0.9 * glass(tinkle);
    }
    s[i] = static_cast<float>(x);
  }
}

void renderPing(std::vector<float>& s, dsp::Noise& noise) {
  const double partials[] = {2150, 3870, 5230};
  Biquad tick = Biquad::highPass(6000, 0.7, kAudioRate);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) * kDt;
    double x = 0.8 * tick(noise.next()) * std::exp(-t / 0.003);
    for (size_t k = 0; k < 3; ++k)
      x += std::sin(kTwoPi * partials[k] * t) * std::exp(-t / (0.14 / (1 + k))) / (1 + k);
    s[i] = static_cast<float>(x);
  }
}

}  // namespace pm
