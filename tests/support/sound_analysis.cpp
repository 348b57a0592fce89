/*
 * Decodes 16-bit PCM WAV bytes into float channels and measures them with functions that keep no
 * state between calls. A test reads a recording with readWav, may cut a mono stretch from it, and
 * passes spans to the measuring functions. Band power and autocorrelation both rest on the
 * in-place FFT here, while matching one stretch against another is done directly in the time
 * domain.
 */
#include "support/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>

namespace pm::test {

namespace {

// Builds the value from the highest byte down, so 34 12 (hex) reads as 0x1234. The caller must
// have checked that the bytes lie inside `b`.
uint32_t le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// The size must be a power of two. Nothing is scaled, so callers divide by the size themselves.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Bit-reversed reordering: with n = 8, index 1 (001) trades places with 4 (100). The test i < j
  // stops a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double angle = -2 * std::numbers::pi / static_cast<double>(len);
    std::complex<double> w(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1);
      for (size_t k = 0; k < len / 2; ++k) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

}  // namespace

std::vector<float> Wav::mono(double from, double to) const {
  auto at = [&](double t) {
    return std::clamp<size_t>(static_cast<size_t>(std::max(0.0, t) * rate), 0, left.size());
  };
  std::vector<float> out;
  for (size_t i = at(from); i < at(to); ++i) out.push_back(0.5f * (left[i] + right[i]));
  return out;
}

std::optional<Wav> readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    return std::nullopt;
  }
  Wav w;
  int bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    size_t size = le(b, at + 4, 4);
    size_t body = at + 8;
    // A chunk claiming more bytes than remain rejects the file, which also keeps the reads below
    // in bounds.
    if (body + size > b.size()) return std::nullopt;
    if (id == "fmt " && size >= 16) {
      if (le(b, body, 2) != 1) return std::nullopt;  // PCM only
      w.channels = static_cast<int>(le(b, body + 2, 2));
      w.rate = static_cast<int>(le(b, body + 4, 4));
      bits = static_cast<int>(le(b, body + 14, 2));
    } else if (id == "data") {
      // `bits` is still 0 if the data comes before the format chunk, so that order is refused too.
      if (bits != 16 || w.channels < 1) return std::nullopt;
      const size_t frameBytes = 2 * static_cast<size_t>(w.channels);
      for (size_t f = body; f + frameBytes <= body + size; f += frameBytes) {
        auto sample = [&](size_t ch) {
          return static_cast<float>(static_cast<int16_t>(le(b, f + 2 * ch, 2))) / 32768.0f;
        };
        w.left.push_back(sample(0));
        w.right.push_back(w.channels > 1 ? sample(1) : sample(0));
      }
      return w;
    }
    // RIFF chunks are padded to even length: a size of 5 advances by 6.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// Averages half-overlapping windows of 4096 samples; a tail too short for a window is ignored, and
// shorter input gives 0.
double bandPower(std::span<const float> samples, int rate, double lo, double hi) {
  constexpr size_t n = 4096;
  if (samples.size() < n || rate <= 0) return 0;
  std::vector<double> window(n);
  double windowPower = 0;
  for (size_t i = 0; i < n; ++i) {
    window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (n - 1));
    windowPower += window[i] * window[i];
  }
  double total = 0;
  int frames = 0;
  std::vector<std::complex<double>> a(n);
  for (size_t start = 0; start + n <= samples.size(); start += n / 2, ++frames) {
    for (size_t i = 0; i < n; ++i) a[i] = samples[start + i] * window[i];
    fft(a);
    double sum = 0;
    for (size_t k = 1; k < n / 2; ++k) {
      double f = static_cast<double>(k) * rate / n;
      // The upper edge is excluded, so adjoining bands never count a bin twice.
      if (f >= lo && f < hi) sum += 2 * std::norm(a[k]);  // both halves of the spectrum
    }
    total += sum / (windowPower * n);  // Parseval: a mean square of the windowed frame
  }
  return total / frames;
}

double rms(std::span<const float> samples) {
  double sum = 0;
  for (float x : samples) sum += static_cast<double>(x) * x;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

double peak(std::span<const float> samples) {
  float p = 0;
  for (float x : samples) p = std::max(p, std::abs(x));
  return p;
}

// Offsets at which `part` would stick out of `whole` are skipped; if none fits, the result keeps
// correlation -1.
Match bestMatch(std::span<const float> part, size_t at, std::span<const float> whole, long most) {
  Match best;
  for (long lag = -most; lag <= most; ++lag) {
    const long from = static_cast<long>(at) + lag;
    if (from < 0 || static_cast<size_t>(from) + part.size() > whole.size()) continue;
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < part.size(); ++i) {
      double x = part[i], y = whole[static_cast<size_t>(from) + i];
      xy += x * y, xx += x * x, yy += y * y;
    }
    // The tiny term makes silence score 0 instead of dividing zero by zero.
    const double c = xy / std::sqrt(xx * yy + 1e-30);
    if (c > best.correlation) best = {c, lag};
  }
  return best;
}

std::vector<double> autocorrelation(std::span<const float> samples, size_t maxLag) {
  const size_t n = samples.size();
  maxLag = std::min(maxLag, n == 0 ? 0 : n - 1);
  // Padding to at least twice the length keeps the circular correlation from wrapping the end onto
  // the start: 3 samples use a size of 8.
  size_t size = 1;
  while (size < 2 * n) size <<= 1;
  std::vector<std::complex<double>> a(size);
  for (size_t i = 0; i < n; ++i) a[i] = samples[i];
  fft(a);
  for (auto& x : a) x = std::norm(x);
  // The inverse transform as the forward one of the conjugate (the spectrum is real here).
  fft(a);
  std::vector<double> energy(n + 1, 0.0);  // prefix sums of the squares
  for (size_t i = 0; i < n; ++i) energy[i + 1] = energy[i] + static_cast<double>(samples[i]) * samples[i];
  std::vector<double> out(maxLag + 1, 0.0);
  for (size_t k = 0; k <= maxLag; ++k) {
    const double sum = a[k].real() / static_cast<double>(size);
    // Energies of the two overlapping parts: for n = 4 and k = 1, samples 0 to 2 and samples 1 to
    // 3.
    const double first = energy[n - k], second = energy[n] - energy[k];
    out[k] = first > 0 && second > 0 ? sum / std::sqrt(first * second) : 0;
  }
  return out;
}

}  // namespace pm::test
