#include "platform/net/image_decode.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace pm {

namespace {

bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

DecodedImage refused(std::string why) { return {nullptr, std::move(why)}; }

// stb_image grows its buffer to each chunk's stated length before it reads the chunk, so a few
// hundred bytes claiming a huge chunk cost gigabytes. A chunk never outruns a real file.
bool pngChunksFit(std::span<const uint8_t> bytes) {
  size_t at = 8;  // past the signature
  while (at + 8 <= bytes.size()) {
    const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                            (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    if (length > bytes.size() - at - 8) return false;
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
    at += 8 + size_t{length} + 4;  // length and type, data, checksum
  }
  return true;  // whatever is short of a chunk header stb reports itself
}

}  // namespace

DecodedImage decodeImage(std::span<const uint8_t> bytes, std::string name, int maxSide) {
  // stb_image reads many more formats; only the two that icons come in are let through.
  bool png = startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
  bool jpeg = startsWith(bytes, {0xff, 0xd8, 0xff});
  if (!png && !jpeg) return refused("not a PNG or JPEG picture");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return refused("picture file too large");
  int len = static_cast<int>(bytes.size());
  if (png && !pngChunksFit(bytes)) return refused("damaged picture: a chunk runs past the end of the file");

  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
    return refused(std::string("damaged picture: ") + stbi_failure_reason());
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    return refused("picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                   std::to_string(maxSide) + "x" + std::to_string(maxSide));
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
  if (!pixels) return refused(std::string("damaged picture: ") + stbi_failure_reason());
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  t->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return {std::move(t), {}};
}

}  // namespace pm
