// Downloaded icon bytes through decoding into the promotion button's texture.
// Inputs of up to 4 MiB: enough for a stream that would inflate to gigabytes without the bound.
// fuzz max_len: 4194304
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/engine/engine.h"
#include "platform/net/image_decode.h"
#include "platform/ui/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The promotion's own limits: headers up to 4096 on a side and streams that inflate far past
  // them are in reach (a zlib bomb is in the seeds); anything decoded stays within the budget.
  pm::DecodedImage picture = pm::decodeImage(std::span<const uint8_t>(data, size), "icon.png");
  if (!picture.texture) {
    if (picture.error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
  }
  const pm::Texture& t = *picture.texture;
  if (t.width <= 0 || t.height <= 0 || t.width > 4096 || t.height > 4096) __builtin_trap();
  if (t.rgba.size() != static_cast<size_t>(t.width) * t.height * 4 || t.rgba.size() > pm::kImageMaxBytes)
    __builtin_trap();
  // As the button does: a sprite of the picture's own size on the button's image.
  pm::Engine engine;
  auto& image = engine.createObject("PromoButton").addComponent<pm::Image>();
  image.sprite = pm::Sprite::create(
      picture.texture, {0, 0, static_cast<float>(t.width), static_cast<float>(t.height)}, {1, 1});
  engine.runFrame();
  return 0;
}
