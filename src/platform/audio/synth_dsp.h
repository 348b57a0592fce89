// Small signal-processing pieces shared by the clip generator and the live voices: a repeatable
// noise source and the filters that shape it. Header-only, so both stay inlined in their loops.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

namespace pm::dsp {

inline constexpr double kTwoPi = 2 * std::numbers::pi;

// Same noise for the same seed on every machine and run.
class Noise {
 public:
  explicit Noise(std::string_view seed) {
    state_ = 1469598103934665603ull;
    for (char c : seed) state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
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
  explicit LowPass(double cutoff, double rate) : a(1 - std::exp(-kTwoPi * cutoff / rate)) {}
  double operator()(double x) { return y += a * (x - y); }
  void setCutoff(double cutoff, double rate) { a = 1 - std::exp(-kTwoPi * cutoff / rate); }
  double a, y = 0;
};

// A two-pole filter (the usual audio-cookbook forms), for resonant and band-passed sounds.
class Biquad {
 public:
  static Biquad lowPass(double f, double q, double rate) { return make(f, q, rate, Kind::Low); }
  static Biquad bandPass(double f, double q, double rate) { return make(f, q, rate, Kind::Band); }
  static Biquad highPass(double f, double q, double rate) { return make(f, q, rate, Kind::High); }

  // New cutoff and resonance, same kind, keeping the state so a sweep does not click.
  void retune(double f, double q, double rate) {
    Biquad b = make(f, q, rate, kind_);
    b0_ = b.b0_, b1_ = b.b1_, b2_ = b.b2_, a1_ = b.a1_, a2_ = b.a2_;
  }

  double operator()(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  enum class Kind { Low, Band, High };
  static Biquad make(double f, double q, double rate, Kind kind) {
    Biquad b;
    b.kind_ = kind;
    double w = kTwoPi * std::clamp(f, 10.0, 0.45 * rate) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    switch (kind) {
      case Kind::Low:
        b.b0_ = (1 - c) / 2, b.b1_ = 1 - c, b.b2_ = (1 - c) / 2;
        break;
      case Kind::High:
        b.b0_ = (1 + c) / 2, b.b1_ = -(1 + c), b.b2_ = (1 + c) / 2;
        break;
      case Kind::Band:
        b.b0_ = alpha, b.b1_ = 0, b.b2_ = -alpha;
        break;
    }
    b.b0_ /= a0, b.b1_ /= a0, b.b2_ /= a0;
    b.a1_ = -2 * c / a0, b.a2_ = (1 - alpha) / a0;
    return b;
  }
  Kind kind_ = Kind::Low;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace pm::dsp
