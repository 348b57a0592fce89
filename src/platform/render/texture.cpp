/*
 * Fills a texture with one colour, which is turned into four bytes once and then repeated for each
 * pixel.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_error.h"

namespace pm {

namespace {
uint8_t channel(float v) {
  if (!(v > 0)) return 0;  // NaN too
  // Rounded, not cut: 0.5 * 255 = 127.5 becomes 128. Values above 1 are held at 255, so the cast
  // cannot wrap.
  return static_cast<uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}
}  // namespace

std::shared_ptr<Texture> Texture::solid(std::string name, int width, int height, Color color) {
  if (width < 0 || height < 0) {
    throw SceneError("texture \"" + name + "\" cannot be " + std::to_string(width) + "x" +
                     std::to_string(height));
  }
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  const uint8_t px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  // Widened before multiplying, so that a large picture does not overflow int.
  t->rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (long long i = 0; i < static_cast<long long>(width) * height; ++i)
    t->rgba.insert(t->rgba.end(), px, px + 4);
  return t;
}

}  // namespace pm
