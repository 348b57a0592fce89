#include "platform/render/gl/gl_shadow.h"

#include <GLES3/gl3.h>

#include <chrono>

#include "platform/render/gl/gl_meshes.h"
#include "platform/render/gl/gl_program.h"

namespace pm {

namespace {
const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 pos;
layout(location = 3) in mat4 model;
uniform mat4 viewProj;
void main() { gl_Position = viewProj * (model * vec4(pos, 1.0)); })";
const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {})";

}  // namespace

namespace {
// A square depth texture of `size` and a framebuffer that draws into it; false if the driver has
// no depth textures.
bool makeDepthTarget(int size, unsigned& texture, unsigned& framebuffer) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // 16 bits keep 6 mm steps over the sun's 400 m of depth, and the software sampler's filtered
  // comparison is far cheaper on them than on 24-bit depth.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Linear filtering of a compared depth gives each tap a 2x2 percentage of its own.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (complete) return true;
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  framebuffer = texture = 0;
  return false;
}
}  // namespace

GlShadowMap::GlShadowMap(int size) : size_(size) {
  if (size_ <= 0) return;
  if (!makeDepthTarget(size_, texture_, framebuffer_)) {
    // A driver without depth textures draws without shadows rather than not at all.
    size_ = 0;
    return;
  }
  // Without a second target every frame draws every caster, as it did before the cache.
  makeDepthTarget(size_, staticTexture_, staticFramebuffer_);
  program_ = buildGlProgram(kDepthVs, kDepthFs, "shadow");
  viewProj_ = glGetUniformLocation(program_, "viewProj");
  glGenBuffers(1, &instances_);
}

GlShadowMap::~GlShadowMap() {
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  if (instances_) glDeleteBuffers(1, &instances_);
  if (program_) glDeleteProgram(program_);
  for (unsigned fb : {framebuffer_, staticFramebuffer_}) {
    if (fb) glDeleteFramebuffers(1, &fb);
  }
  for (unsigned t : {texture_, staticTexture_}) {
    if (t) glDeleteTextures(1, &t);
  }
}

size_t GlShadowMap::render(const DrawList& list, GlMeshes& meshes) {
  if (!on()) return 0;
  lightVp_ = list.sun.viewProjection;
  ShadowPlan plan = cache_.plan(list);
  if (!staticFramebuffer_) {
    plan.map = ShadowPlan::Map::Fresh;
    plan.redrawStatic = false;
    plan.over = list.sun.casters;
  }
  if (plan.map == ShadowPlan::Map::Keep) return 0;  // the map holds: nothing to draw or wait for

  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (plan.map == ShadowPlan::Map::Layered) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  if (plan.map == ShadowPlan::Map::Fresh) glClear(GL_DEPTH_BUFFER_BIT);
  size_t vertices = drawCasters(list, batchShadowCasters(list, plan.over), meshes);
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The static map after the fence: this frame's scene does not wait on it, the next frame's copy
  // finds it done.
  if (plan.redrawStatic) {
    glBindFramebuffer(GL_FRAMEBUFFER, staticFramebuffer_);
    glClear(GL_DEPTH_BUFFER_BIT);
    vertices += drawCasters(list, batchShadowCasters(list, plan.statics), meshes);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, list.width, list.height);
  glFlush();  // the rasteriser starts on the map now
  return vertices;
}

// Into the bound framebuffer, over what it holds.
size_t GlShadowMap::drawCasters(const DrawList& list, const std::vector<DrawBatch>& casters,
                                GlMeshes& meshes) {
  if (casters.empty()) return 0;
  size_t vertices = 0;
  std::vector<float> data;
  for (const DrawBatch& b : casters) {
    for (size_t i : b.items) appendInstance(data, list.items[i].world, {}, {});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, lightVp_.data());
  size_t first = 0;
  // Only the faces towards the sun: a closed shape's far side lies in its own shade anyway.
  glFrontFace(GL_CW);
  for (const DrawBatch& b : casters) {
    b.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    if (const GlMesh* mesh = meshes.get(b.mesh)) {
      meshes.bind(*mesh, instances_, first);
      vertices += GlMeshes::draw(*mesh, b.items.size());
    }
    first += b.items.size();
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  return vertices;
}

void GlShadowMap::awaitDrawn() {
  lastWaitMs_ = 0;
  if (!drawn_) return;
  const auto start = std::chrono::steady_clock::now();
  auto fence = static_cast<GLsync>(drawn_);
#ifdef __EMSCRIPTEN__
  // WebGL refuses any wait above its tiny maximum; the browser orders the draws itself.
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
#else
  // A second at most: past that the draws wait for the map in the driver's own way.
  glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
#endif
  glDeleteSync(fence);
  drawn_ = nullptr;
  lastWaitMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace pm
