#include "platform/net/image_decode.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace pm {

namespace {

bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

DecodedImage refused(std::string why) {
  return {nullptr, std::move(why)};
}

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

uint32_t bigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// stb_image inflates a PNG's whole data stream into a buffer it grows without end before it
// looks at the picture's size, so a 2 MB stream of zeros costs 2 GB. Inflating it first into a
// buffer of the largest size the header allows (at most `budget`) refuses such a stream.
std::string pngInflatesWithin(std::span<const uint8_t> bytes, size_t budget) {
  std::string stream;
  uint64_t w = 0, h = 0, bitsPerPixel = 0;
  bool interlaced = false, header = false;
  for (size_t at = 8; at + 8 <= bytes.size();) {  // pngChunksFit has checked every length
    const uint32_t length = bigEndian(&bytes[at]);
    const uint8_t* data = &bytes[at + 8];
    if (std::memcmp(&bytes[at + 4], "IHDR", 4) == 0 && length >= 13 && !header) {  // stb reads the first
      header = true;
      w = bigEndian(data);
      h = bigEndian(data + 4);
      static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
      bitsPerPixel = uint64_t{data[8]} * (data[9] < 7 ? kChannels[data[9]] : 0);
      interlaced = data[12] != 0;
    } else if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) {
      stream.append(reinterpret_cast<const char*>(data), length);
    } else if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) {
      break;
    }
    at += 8 + size_t{length} + 4;
  }
  if (stream.empty() || bitsPerPixel == 0) return "";  // stb reports what is missing itself
  // A filter byte per row; interlacing makes at most twice the rows, with seven passes' slack.
  const uint64_t rows = interlaced ? 2 * h + 7 : h;
  const uint64_t raw = rows * (1 + (w * bitsPerPixel + 7) / 8 + (interlaced ? 1 : 0));
  // `budget` bounds the decoded 8-bit RGBA; before that, 16-bit samples take twice its bytes and
  // every row a filter byte (at most one per four decoded bytes), so a picture that fits decoded
  // is not refused here.
  const uint64_t rawBudget = 2 * uint64_t{budget} + budget / 2;
  if (raw > rawBudget) return "its pixel data of " + std::to_string(raw) + " bytes is over the budget";
  std::vector<char> out(static_cast<size_t>(raw) + 1);
  // One byte of room past the largest size: a stream that fills it inflates beyond the picture.
  const int n = stbi_zlib_decode_buffer(out.data(), static_cast<int>(out.size()), stream.data(),
                                        static_cast<int>(stream.size()));
  if (n < 0 || static_cast<uint64_t>(n) > raw)
    return "its data is damaged or inflates beyond the picture's size";
  return "";
}

}  // namespace

DecodedImage decodeImage(std::span<const uint8_t> bytes, std::string name, int maxSide, size_t maxBytes) {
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
  const uint64_t decoded = uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h) * 4;
  if (decoded > maxBytes) {
    return refused("picture of " + std::to_string(w) + "x" + std::to_string(h) + " needs " +
                   std::to_string(decoded >> 20) + " MiB, over the " + std::to_string(maxBytes >> 20) +
                   " MiB a picture may take");
  }
  if (png) {
    if (std::string why = pngInflatesWithin(bytes, maxBytes); !why.empty())
      return refused("damaged picture: " + why);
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
