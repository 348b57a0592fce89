// The sun's shadow map: a depth picture of the neighbourhood the camera looks at, seen from the
// sun, which the scene shader samples (a filtered comparison, for soft edges) to darken what lies
// in shadow. The casters go in as one instanced draw per mesh. While the sun's window stays put,
// the casters that keep still are kept in a static map of their own, which each frame copies
// before it draws what moves on top (shadow_cache.h): the pass the main thread waits for is then
// a copy and a few moving things, or nothing at all. Needs a current GL ES 3.0 context for its
// whole life.
#pragma once

#include <vector>

#include "platform/render/draw_batches.h"
#include "platform/render/shadow_cache.h"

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
  // Renders the depth of the list's shadow casters, seen from its sun, into the map: those the
  // cache does not already hold. Afterwards the framebuffer and viewport are the screen's again.
  // Returns the vertices it sent through the depth shader.
  size_t render(const DrawList& list, GlMeshes& meshes);
  // Waits until the last render is in the map. Call it before the first draw that samples the
  // map: the software rasteriser handles a draw that reads a texture still being drawn far more
  // slowly than this wait (about 8 ms a frame against the shadow pass's 1-2 ms), and the work done
  // between render() and here runs alongside the shadow pass.
  void awaitDrawn();
  // How long the last awaitDrawn() held the caller, in milliseconds.
  double lastWaitMs() const { return lastWaitMs_; }
  // The light's view-projection of the last render, and the depth texture.
  const Mat4& lightViewProjection() const { return lightVp_; }
  unsigned texture() const { return texture_; }

 private:
  size_t drawCasters(const DrawList& list, const std::vector<DrawBatch>& casters, GlMeshes& meshes);

  int size_ = 0;
  unsigned texture_ = 0, framebuffer_ = 0, program_ = 0, instances_ = 0;
  unsigned staticTexture_ = 0, staticFramebuffer_ = 0;  // the still casters, while the window holds
  ShadowCache cache_;
  double lastWaitMs_ = 0;
  int viewProj_ = -1;
  Mat4 lightVp_{};
  void* drawn_ = nullptr;  // the fence after the last render, until awaited
};

}  // namespace pm
