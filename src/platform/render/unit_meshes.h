// The unit shapes the 3D passes draw, in a 1x1x1 box centred on the origin: box, cylinder,
// sphere and capsule, each as indexed triangles. Built without GL, so their shape and winding are
// testable headless. Every triangle winds the same way seen from outside (clockwise, as the
// left-handed scenes see it), so back faces can be culled on every shape.
#pragma once

#include <cstdint>
#include <vector>

namespace pm {

// Position (3), normal (3) and texture coordinates (2) per vertex.
inline constexpr int kUnitMeshFloats = 8;

struct UnitMesh {
  std::vector<float> vertices;    // kUnitMeshFloats per vertex
  std::vector<uint16_t> indices;  // three per triangle
  bool flatFaces = false;         // each triangle's corners share one normal, its face's
};

// Each box face carries the whole texture. Flat faces.
UnitMesh unitBox();
// The side wraps the texture once around. Flat faces: the side's facets have one normal each.
UnitMesh unitCylinder(int segments);
// The texture by longitude and latitude.
UnitMesh unitSphere(int rings, int segments);
// An upright capsule filling the unit box once scaled by its renderer's size: caps of radius `cap`
// (a share of the height, under 0.5) on a side of radius 0.5. The normals are divided by that
// scale ahead, so that the shader's model matrix turns them back into true ones.
UnitMesh unitCapsule(float cap, int rings, int segments);

}  // namespace pm
