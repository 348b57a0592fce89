// The city's colours that more than one scene paints with.
#pragma once

#include <array>

#include "platform/engine/math.h"

namespace pm {

// Soft building tones: cream, pale blue, sage, peach, lilac.
inline constexpr std::array<Color, 5> kBuildingTones{{{0.910f, 0.851f, 0.769f, 1},
                                                      {0.851f, 0.886f, 0.925f, 1},
                                                      {0.788f, 0.839f, 0.757f, 1},
                                                      {0.922f, 0.788f, 0.710f, 1},
                                                      {0.812f, 0.776f, 0.863f, 1}}};

}  // namespace pm
