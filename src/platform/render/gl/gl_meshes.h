// The unit shapes the 3D passes draw (unit_meshes.h: box, cylinder, sphere, capsules; fine and coarse
// cuts), each in a vertex array that also takes per-instance data: an item's world transform, colour and
// pattern. One instanced draw then submits a whole run of items. Needs a current GL ES 3.0 context
// for its whole life.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/render/draw_batches.h"
#include "platform/render/unit_meshes.h"

namespace pm {

// Indexed, so that a vertex the triangles share is shaded once per instance.
struct GlMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indices = 0, vertices = 0;
  bool flatFaces = false;  // as the unit mesh's
};

// Per instance: the world matrix (16 floats), the colour (4), the material's pattern (4), in
// attribute slots 3-6, 7 and 8.
inline constexpr int kInstanceFloats = 24;
void appendInstance(std::vector<float>& out, const Mat4& world, Color color,
                    const std::array<float, 4>& pattern);

class GlMeshes {
 public:
  GlMeshes();
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  // The mesh of that cut, made on first use (capsules); null for no shape.
  const GlMesh* get(const MeshCut& cut);
  // Binds the mesh's vertex array with its instance slots reading `buffer` from instance `first`.
  void bind(const GlMesh& mesh, unsigned buffer, size_t first);
  // Draws the bound mesh `instances` times; returns the vertices shaded.
  static size_t draw(const GlMesh& mesh, size_t instances);

 private:
  GlMesh upload(const UnitMesh& mesh);
  GlMesh box_, cylinder_, sphere_, coarseCylinder_, coarseSphere_, tinyCylinder_, tinySphere_;
  // By the caps' share of the height; coarse ones by its negative, tiny ones by that less 64.
  std::map<int, GlMesh> capsules_;
};

}  // namespace pm
