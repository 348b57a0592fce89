// The app-store channels the game is built for.
#pragma once

#include <cstdint>

namespace pm {

enum class platformName : int32_t { VIVO = 0, MI = 1, OPPO = 2 };

}  // namespace pm
