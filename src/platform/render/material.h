// How a surface looks: a colour and an optional main texture. A value type, so every renderer
// holds its own copy and tinting one car never tints another.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/texture.h"

namespace pm {

struct Material {
  std::string name;
  std::shared_ptr<Texture> mainTexture;  // the picture itself stays shared
  Color color;
};

}  // namespace pm
