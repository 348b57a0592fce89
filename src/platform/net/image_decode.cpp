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

}  // namespace

DecodedImage decodeImage(std::span<const uint8_t> bytes, std::string name, int maxSide) {
  // stb_image reads many more formats; only the two that icons come in are let through.
  bool png = startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
  bool jpeg = startsWith(bytes, {0xff, 0xd8, 0xff});
  if (!png && !jpeg) return refused("not a PNG or JPEG picture");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return refused("picture file too large");
  int len = static_cast<int>(bytes.size());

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
