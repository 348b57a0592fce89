// The one error the game logic can raise: a missing reference, an absent handle, an index past
// the end of an array, an unknown operation or tag. The engine catches it around every step,
// reports it with the object and operation, and goes on.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pm {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds-checked element access for scene arrays: an index past the end is a scene error.
template <class Vec>
auto& at(Vec& v, long long i, const char* what = "array") {
  if (i < 0 || static_cast<size_t>(i) >= v.size()) {
    throw SceneError(std::string(what) + " index " + std::to_string(i) + " out of range (size " +
                     std::to_string(v.size()) + ")");
  }
  return v[static_cast<size_t>(i)];
}

}  // namespace pm
