// A uniform pick of an index below n from the game's random engine. The standard distributions
// give different numbers in different standard libraries (the browser build's libc++ against
// libstdc++), and runs must repeat across builds, so the game draws its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace pm {

// Rejection keeps it exact: draws past the largest multiple of n are thrown back.
inline size_t pickIndex(std::mt19937& random, size_t n) {
  if (n <= 1) return 0;
  const uint64_t range = uint64_t{std::mt19937::max()} + 1;
  const uint64_t limit = range - range % n;
  uint64_t draw;
  do draw = random();
  while (draw >= limit);
  return static_cast<size_t>(draw % n);
}

}  // namespace pm
