#include "app/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(FramePacer, FastFramesWaitOutTheirShareAndKeepTheRate) {
  FramePacer pacer(60);
  double t = 0, frames = 0;
  // A frame that takes 2 ms: the pacer must make up the rest, so 60 frames take a second.
  while (frames < 60) {
    double start = t;
    t += 0.002;
    t += pacer.waitFor(start, t);
    ++frames;
  }
  EXPECT_NEAR(t, 1.0, 1e-9);
}

TEST(FramePacer, ASlowFrameWaitsNothingAndIsNotMadeUpWithABurst) {
  FramePacer pacer(60);
  EXPECT_DOUBLE_EQ(pacer.waitFor(0, 0.5), 0);  // a stall
  // The next fast frame is paced from the stall's end, not rushed to catch up.
  EXPECT_NEAR(pacer.waitFor(0.5, 0.501), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacer, AnUnknownRateFallsBackTo60) {
  for (double rate : {0.0, -5.0}) EXPECT_DOUBLE_EQ(FramePacer(rate).period(), 1.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer(144).period(), 1.0 / 144);
}

}  // namespace
}  // namespace pm
