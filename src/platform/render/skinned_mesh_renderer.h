// Draws a character body (the mech, pedestrians). There is no skinning in this layer, so it is
// drawn like a mesh renderer with its shape; it is a separate type so game code can tell them apart.
#pragma once

#include "platform/render/renderer.h"

namespace pm {

class SkinnedMeshRenderer : public Renderer {
  PM_COMPONENT(SkinnedMeshRenderer)
};

}  // namespace pm
