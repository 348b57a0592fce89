// The sun's shadow map: a depth picture of the neighbourhood the camera looks at, seen from the
// sun, which the scene shader samples (a filtered comparison, for soft edges) to darken what lies
// in shadow. The casters go in as one instanced draw per mesh. Needs a current GL ES 3.0 context for its
// whole life.
#pragma once

#include <vector>

#include "platform/render/draw_batches.h"

namespace pm {

class GlMeshes;

class GlShadowMap {
 public:
  // `size` pixels square; 0 turns shadows off.
  explicit GlShadowMap(int size);
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  bool on() const { return size_ > 0; }
  int size() const { return size_; }
  // Renders the depth of the list's shadow casters, seen from its sun, into the map. Afterwards the
  // framebuffer and viewport are the screen's again.
  // `casters` are the list's casters in runs (batchShadowCasters).
  // Returns the vertices it sent through the depth shader.
  size_t render(const DrawList& list, const std::vector<DrawBatch>& casters, GlMeshes& meshes);
  // Waits until the last render is in the map. Call it before the first draw that samples the
  // map: the software rasteriser handles a draw that reads a texture still being drawn far more
  // slowly than this wait (about 8 ms a frame against the shadow pass's 1-2 ms), and the work done
  // between render() and here runs alongside the shadow pass.
  void awaitDrawn();
  // The light's view-projection of the last render, and the depth texture.
  const Mat4& lightViewProjection() const { return lightVp_; }
  unsigned texture() const { return texture_; }

 private:
  int size_ = 0;
  unsigned texture_ = 0, framebuffer_ = 0, program_ = 0, instances_ = 0;
  int viewProj_ = -1;
  Mat4 lightVp_{};
  void* drawn_ = nullptr;  // the fence after the last render, until awaited
};

}  // namespace pm
