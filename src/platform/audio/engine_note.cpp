#include "platform/audio/engine_note.h"

#include <algorithm>
#include <cmath>

namespace pm {

PM_DEFINE_COMPONENT(EngineNote, ::pm::Component, [](auto&) {})

namespace {
constexpr double kDt = 1.0 / kAudioRate;
// How fast the note follows: revolutions within about 60 ms, so a gear change is a quick drop
// rather than a jump; the squeal a little faster, as tyres grip and let go at once.
const double kFollowRpm = 1 - std::exp(-kDt / 0.06);
const double kFollowLoad = 1 - std::exp(-kDt / 0.08);
const double kFollowSlip = 1 - std::exp(-kDt / 0.04);

double wrap(double p) {
  return p - std::floor(p);
}
}  // namespace

void EngineSynth::setTarget(Params p) {
  auto keep = [](float next, float now) { return std::isfinite(next) ? next : now; };
  target_ = {keep(p.rpm, target_.rpm), keep(p.load, target_.load), keep(p.slip, target_.slip)};
}

float EngineSynth::next() {
  if (!started_) {
    now_ = target_;
    started_ = true;
  }
  now_.rpm += static_cast<float>((target_.rpm - now_.rpm) * kFollowRpm);
  now_.load += static_cast<float>((target_.load - now_.load) * kFollowLoad);
  now_.slip += static_cast<float>((target_.slip - now_.slip) * kFollowSlip);
  const double rpm = std::clamp(static_cast<double>(now_.rpm), 300.0, 9000.0);
  const double load = std::clamp(static_cast<double>(now_.load), 0.0, 1.0);
  const double slip = std::clamp(static_cast<double>(now_.slip), 0.0, 1.0);

  // Four cylinders, four strokes: two firings per revolution. Two detuned saws beat against each
  // other, a sine at crank speed gives the body, a narrow pulse the firing bark.
  const double f = rpm / 30;
  phase1_ = wrap(phase1_ + f * kDt);
  phase2_ = wrap(phase2_ + f * 1.007 * kDt);
  crank_ = wrap(crank_ + f * 0.5 * kDt);
  double x = 0.45 * (2 * phase1_ - 1) + 0.35 * (2 * phase2_ - 1) + 0.5 * std::sin(dsp::kTwoPi * crank_) +
             0.25 * (phase1_ < 0.25 ? 1.0 : -0.33);
  if (tick_-- <= 0) {  // the filter's cutoff moves slowly; no need to recompute it every sample
    tick_ = 32;
    double cutoff = 160 + 2.2 * f + 1400 * load;  // throttle opens the sound up
    tone1_.setCutoff(cutoff, kAudioRate);
    tone2_.setCutoff(cutoff, kAudioRate);
  }
  const double revs = std::clamp((rpm - 800) / 5200, 0.0, 1.0);
  const double engine = (0.16 + 0.14 * revs + 0.12 * load) * tone2_(tone1_(x));

  const double n = noise_.next();
  const double tyres = std::pow(slip, 1.5) * (1.5 * squeal_(n) + 1.0 * squeal2_(n));
  return static_cast<float>(engine + tyres);
}

}  // namespace pm
