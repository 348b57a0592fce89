// The unit shapes the 3D passes draw (box, cylinder, sphere, capsules; fine and coarse cuts), each
// in a vertex array that also takes per-instance data: an item's world transform, colour and
// pattern. One instanced draw then submits a whole run of items. Needs a current GL ES 3.0 context
// for its whole life.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/render/draw_batches.h"

namespace pm {

struct GlMesh {
  unsigned vao = 0, vbo = 0;
  int count = 0;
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

 private:
  GlMesh upload(const std::vector<float>& posNormalUv);
  GlMesh box_, cylinder_, sphere_, coarseCylinder_, coarseSphere_;
  std::map<int, GlMesh> capsules_;  // by the caps' share of the height; coarse ones by its negative
};

}  // namespace pm
