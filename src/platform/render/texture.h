// A picture in memory: name, size and RGBA8 pixels, shared by the sprites and materials that use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace pm {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

  // A texture of one colour; a negative size is a scene error.
  static std::shared_ptr<Texture> solid(std::string name, int width, int height, Color color);
};

}  // namespace pm
