/*
 * Checks a rectangle against its texture before making a sprite of it, and throws a SceneError
 * when it does not fit.
 */
#include "platform/render/sprite.h"

#include <string>

#include "platform/engine/scene_error.h"

namespace pm {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, SpriteRect rect, SpritePivot pivot) {
  if (!texture) throw SceneError("a sprite needs a texture");
  // Written so that NaN fails too.
  bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                rect.x + rect.width <= static_cast<float>(texture->width) &&
                rect.y + rect.height <= static_cast<float>(texture->height);
  // Edges may touch: in a 64x64 texture, x 32 with width 32 reaches 64 and passes, while width 33
  // throws. An empty rectangle inside the texture passes too.
  if (!inside) {
    throw SceneError("sprite rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                     std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") leaves texture \"" +
                     texture->name + "\" (" + std::to_string(texture->width) + "x" +
                     std::to_string(texture->height) + ")");
  }
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

}  // namespace pm
