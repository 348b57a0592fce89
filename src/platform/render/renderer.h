// Base of the components that draw a shape with materials. The component's enabled flag is its
// visibility; getComponent<Renderer>() finds any kind of renderer.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

namespace pm {

enum class MeshShape { None, Box, Cylinder, Sphere, Capsule };

class Renderer : public Component {
  PM_COMPONENT(Renderer)
 public:
  MeshShape shape = MeshShape::None;
  Vec3 size = Vec3::one();
  std::vector<Material> materials;  // this renderer's own instances
  // Small street furniture (lamps, trees, benches): left out at low detail, so weak phones draw
  // the city's streets and buildings, what moves in them and the HUD, and nothing more.
  bool scenery = false;
  // Always drawn with the few-faceted mesh, however near: a puff of a burst, whose facets its
  // fading hides, so fifty of them cost what five smooth balls do and share one run.
  bool rough = false;

  // The first material; an empty list gets a default one so callers can always tint.
  Material& material();
};

}  // namespace pm
