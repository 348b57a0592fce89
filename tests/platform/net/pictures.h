// Test helper: small pictures encoded in memory with stb_image_write, for the decoders to read.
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

inline void appendTo(void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); }

inline std::string pngBytes(int w, int h, int channels = 4) {
  std::vector<uint8_t> px = pattern(w, h, channels);
  std::string out;
  stbi_write_png_to_func(appendTo, &out, w, h, channels, px.data(), w * channels);
  return out;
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

}  // namespace pm::test
