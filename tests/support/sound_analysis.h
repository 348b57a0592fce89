// Test helper: reads the game's WAV recordings back and measures them, independently of the
// game's own sound code: energy per frequency band from a plain radix-2 FFT over Hann windows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm::test {

struct Wav {
  int rate = 0;
  int channels = 0;
  std::vector<float> left, right;  // one sample per frame each; right repeats left in mono

  double seconds() const { return rate > 0 ? static_cast<double>(left.size()) / rate : 0; }
  // Both channels averaged, from `from` to `to` seconds (clamped to the recording).
  std::vector<float> mono(double from, double to) const;
};

// A 16-bit PCM WAV file; nothing when it is not one.
std::optional<Wav> readWav(const std::string& path);

// Mean power of the samples between `lo` and `hi` Hz (per sample, as a mean square would be).
double bandPower(std::span<const float> samples, int rate, double lo, double hi);
double rms(std::span<const float> samples);
double peak(std::span<const float> samples);

// Where `part` (a stretch of some recording, starting at sample `at`) best matches `whole`,
// searched from `at - most` to `at + most`: the correlation coefficient there and the offset.
struct Match {
  double correlation = -1;
  long lag = 0;
};
Match bestMatch(std::span<const float> part, size_t at, std::span<const float> whole, long most);

// The normalised autocorrelation of `samples` at every lag from 0 to `maxLag` samples: at lag k
// the correlation coefficient of the overlapping parts (1 where the sound repeats exactly).
std::vector<double> autocorrelation(std::span<const float> samples, size_t maxLag);

}  // namespace pm::test
