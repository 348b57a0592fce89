// Pictures that arrive as bytes (an icon fetched over HTTP): PNG and JPEG decoded with stb_image
// into an RGBA texture of the picture's own size. The bytes come from outside, so anything else,
// a damaged file or a picture too large to hold is refused with a reason instead of a texture.
#pragma once

#include <cstddef>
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

// A small file must not unpack into gigabytes: `maxSide` bounds width and height, `maxBytes` the
// decoded picture (width x height x 4) and, for a PNG, what its compressed stream inflates to.
// Both are checked before any pixel is decoded.
inline constexpr size_t kImageMaxBytes = size_t{16} << 20;
DecodedImage decodeImage(std::span<const uint8_t> bytes, std::string name, int maxSide = 4096,
                         size_t maxBytes = kImageMaxBytes);

}  // namespace pm
