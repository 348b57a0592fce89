// The windowed game's frame step: real time between frames, read from a monotonic tick counter.
// A stall is cut short so it never becomes one huge step; a short frame is measured as it is,
// never rounded up, so uncapped frames do not run the game's clocks faster than real time.
#pragma once

#include <cstdint>

namespace pm {

class FrameClock {
 public:
  static constexpr double kMaxStep = 0.1;

  FrameClock(uint64_t ticksPerSecond, uint64_t now)
      : perSecond_(static_cast<double>(ticksPerSecond)), last_(now) {}

  // Seconds since the last step. 0 when the counter has not moved: that time carries over to the
  // next step instead of being lost.
  double step(uint64_t now) {
    if (now <= last_) return 0;
    const double seconds = static_cast<double>(now - last_) / perSecond_;
    last_ = now;
    return seconds < kMaxStep ? seconds : kMaxStep;
  }

 private:
  double perSecond_;
  uint64_t last_;
};

}  // namespace pm
