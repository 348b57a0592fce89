#include "app/frame_clock.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

constexpr uint64_t kNsPerSecond = 1'000'000'000;

// A fake counter in nanoseconds: the frames' real lengths are exactly what the test says.
TEST(FrameClock, UncappedFramesKeepTheGameOnRealTime) {
  for (uint64_t frameNs : {50'000ull, 400'000ull, 999'999ull, 16'666'667ull}) {  // 20000 fps down to 60 fps
    Engine engine;
    uint64_t now = 0;
    FrameClock clock(kNsPerSecond, now);
    while (now < 2 * kNsPerSecond) {
      now += frameNs;
      engine.runFrame(clock.step(now));
    }
    EXPECT_NEAR(engine.realTime(), static_cast<double>(now) / kNsPerSecond, 1e-6) << frameNs << " ns frames";
    EXPECT_NEAR(engine.time(), engine.realTime(), 1e-6) << "the game clock follows at time scale 1";
  }
}

TEST(FrameClock, AStallIsCutShortAndAStillCounterCarriesOver) {
  FrameClock clock(kNsPerSecond, 0);
  EXPECT_DOUBLE_EQ(clock.step(5 * kNsPerSecond), FrameClock::kMaxStep);
  EXPECT_EQ(clock.step(5 * kNsPerSecond), 0.0);
  EXPECT_DOUBLE_EQ(clock.step(5 * kNsPerSecond + 3'000), 3e-6);
}

}  // namespace
}  // namespace pm::test
