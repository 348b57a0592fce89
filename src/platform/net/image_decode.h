// Pictures that arrive as bytes (an icon fetched over HTTP): PNG and JPEG decoded with stb_image
// into an RGBA texture of the picture's own size. The bytes come from outside, so anything else,
// a damaged file or a picture too large to hold is refused with a reason instead of a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/texture.h"

namespace pm {

struct DecodedImage {
  std::shared_ptr<Texture> texture;  // absent when the bytes were refused
  std::string error;                 // why they were refused
};

// `maxSide` bounds width and height, so a small file cannot unpack into gigabytes of pixels.
DecodedImage decodeImage(std::span<const uint8_t> bytes, std::string name, int maxSide = 4096);

}  // namespace pm
