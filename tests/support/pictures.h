// Pictures encoded in memory with stb_image_write, for the decoders to read: the tests' small ones
// and the image benchmark's.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pm::test {

// Pixel (x, y) of the pattern: every pixel differs, so a swapped row or channel shows.
inline std::vector<uint8_t> pattern(int w, int h, int channels) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) px.push_back(static_cast<uint8_t>(x * 40 + y * 90 + c * 60 + 7));
    }
  }
  return px;
}

inline void appendTo(void* ctx, void* data, int n) {
  static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n);
}

// The pixels given, rows top to bottom, as a PNG.
inline std::string pngOf(const std::vector<uint8_t>& px, int w, int h, int channels) {
  std::string out;
  stbi_write_png_to_func(appendTo, &out, w, h, channels, px.data(), w * channels);
  return out;
}

inline std::string pngBytes(int w, int h, int channels = 4) {
  return pngOf(pattern(w, h, channels), w, h, channels);
}

// One flat colour, so the lossy encoding still gives it back within a few levels.
inline std::string jpegBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b});
  std::string out;
  stbi_write_jpg_to_func(appendTo, &out, w, h, 3, px.data(), 90);
  return out;
}

inline std::string bmpBytes(int w, int h) {
  std::vector<uint8_t> px = pattern(w, h, 3);
  std::string out;
  stbi_write_bmp_to_func(appendTo, &out, w, h, 3, px.data());
  return out;
}

// A zlib bomb: a PNG whose header says w x h RGBA (of `bitDepth` 8 or 16) but whose data stream
// inflates to about `inflated` zero bytes, at some 160 to 1 (fixed-Huffman matches of 258 bytes at
// distance 1). Chunk checksums are left zero; the decoder does not read them.
inline std::string zlibBombPng(uint32_t w, uint32_t h, size_t inflated, char bitDepth = 8) {
  std::string bits;  // deflate writes its codes least significant bit first
  uint32_t acc = 0;
  int used = 0;
  auto put = [&](uint32_t value, int count) {  // `count` bits of value, lowest first
    for (int i = 0; i < count; ++i) {
      acc |= ((value >> i) & 1u) << used;
      if (++used == 8) {
        bits += static_cast<char>(acc);
        acc = 0;
        used = 0;
      }
    }
  };
  auto huffman = [&](uint32_t code, int length) {  // Huffman codes go most significant bit first
    for (int i = length - 1; i >= 0; --i) put((code >> i) & 1u, 1);
  };
  put(1, 1);         // the last block
  put(1, 2);         // fixed Huffman codes
  huffman(0x30, 8);  // the literal 0
  size_t made = 1;
  for (; made + 258 <= inflated; made += 258) {
    huffman(0xc5, 8);  // length 258 (code 285)
    huffman(0, 5);     // distance 1
  }
  for (; made < inflated; ++made) huffman(0x30, 8);
  huffman(0, 7);  // end of block
  if (used) bits += static_cast<char>(acc);
  const std::string stream = std::string("\x78\x01", 2) + bits + std::string(4, '\0');

  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const char* type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
  };
  const std::string ihdr = be32(w) + be32(h) + bitDepth + std::string("\x06\x00\x00\x00", 4);  // RGBA
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", stream) +
         chunk("IEND", "");
}

}  // namespace pm::test
