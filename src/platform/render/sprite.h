// A sprite: a rectangle of a texture with a pivot, what UI images and 2D pictures draw.
#pragma once

#include <memory>

#include "platform/render/texture.h"

namespace pm {

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;  // in texture pixels
};

struct SpritePivot {
  float x = 0.5f, y = 0.5f;  // 0..1 across the rectangle; the centre by default
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  SpriteRect rect;
  SpritePivot pivot;

  // A missing texture or a rectangle that leaves the texture is a scene error: it would draw
  // pixels that do not exist.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                        SpritePivot pivot = {});
};

}  // namespace pm
