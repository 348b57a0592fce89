// How a surface looks: a colour, an optional main texture, and the pattern the renderer paints on
// it. A value type, so every renderer holds its own copy and tinting one car never tints another.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/texture.h"

namespace pm {

// What the shader paints over the colour. The physics shapes stay boxes; the detail is drawn.
enum class Surface {
  Plain,
  Facade,  // window grid on the walls, a parapet at the top; pattern = {seed, height}
  Street,  // roads, lane paint, zebra crossings, pavements and kerbs on a city grid;
           // pattern = {block, road half width, pavement's outer edge, city span}
  Glow,    // lit from within: the colour as it is, no shading or fog dimming
};

struct Material {
  std::string name;
  std::shared_ptr<Texture> mainTexture;  // the picture itself stays shared
  Color color;
  Surface surface = Surface::Plain;
  std::array<float, 4> pattern{};
};

}  // namespace pm
