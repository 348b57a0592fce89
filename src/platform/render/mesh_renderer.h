// Draws a static shape (a box, cylinder, sphere or capsule of a given size) with its materials.
#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace pm {

class MeshRenderer : public Renderer {
  PM_COMPONENT(MeshRenderer)
};

// A new object below `parent` (none: a root) that shows one shape in one colour, placed and turned
// in its parent's space: how scene builders give things their looks.
GameObject& makeShape(Engine& engine, std::string name, ObjRef parent, MeshShape shape, Vec3 size,
                      Color color, Vec3 at = {}, Quat rotation = {}, Surface surface = Surface::Plain);

}  // namespace pm
