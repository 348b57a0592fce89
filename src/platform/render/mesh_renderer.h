// Draws a static shape (a box, cylinder, sphere or capsule of a given size) with its materials.
#pragma once

#include "platform/render/renderer.h"

namespace pm {

class MeshRenderer : public Renderer {
  PM_COMPONENT(MeshRenderer)
};

}  // namespace pm
