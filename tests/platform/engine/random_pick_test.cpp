// The game's own uniform pick: in range, every index reachable, no index favoured.
#include "platform/engine/random_pick.h"

#include <gtest/gtest.h>

#include <vector>

namespace pm::test {
namespace {

// A fixed seed makes the tally the same on every run, so the bounds can't fail by chance.
TEST(RandomPick, StaysBelowNAndFavoursNoIndex) {
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{1000}}) {
    std::mt19937 random(42);
    std::vector<int> seen(n, 0);
    // Scaling the draws with n gives each index an expected 400 hits, so one pair of bounds fits
    // each n: for 7 that is 2800 draws, each index landing between 200 and 800.
    const int draws = static_cast<int>(n) * 400;
    for (int i = 0; i < draws; ++i) {
      size_t k = pickIndex(random, n);
      ASSERT_LT(k, n);
      ++seen[k];
    }
    for (size_t k = 0; k < n; ++k) {
      EXPECT_GT(seen[k], 400 / 2) << "index " << k << " of " << n;
      EXPECT_LT(seen[k], 400 * 2) << "index " << k << " of " << n;
    }
  }
}

TEST(RandomPick, NothingToPickFromGivesZeroWithoutDrawing) {
  // Equal seeds give equal sequences, so a draw taken by pickIndex would show as a mismatch.
  std::mt19937 random(7), untouched(7);
  EXPECT_EQ(pickIndex(random, 0), 0u);
  EXPECT_EQ(random(), untouched()) << "an empty or single choice must not use up a draw";
}

}  // namespace
}  // namespace pm::test
