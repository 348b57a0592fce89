#include "platform/render/gl/gl_shadow.h"

#include <GLES3/gl3.h>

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

GlShadowMap::GlShadowMap(int size) : size_(size) {
  if (size_ <= 0) return;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 16 bits keep 6 mm steps over the sun's 400 m of depth, and the software sampler's filtered
  // comparison is far cheaper on them than on 24-bit depth.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Linear filtering of a compared depth gives each tap a 2x2 percentage of its own.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // A driver without depth textures draws without shadows rather than not at all.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = 0;
    return;
  }
  program_ = buildGlProgram(kDepthVs, kDepthFs, "shadow");
  viewProj_ = glGetUniformLocation(program_, "viewProj");
  glGenBuffers(1, &instances_);
}

GlShadowMap::~GlShadowMap() {
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  if (instances_) glDeleteBuffers(1, &instances_);
  if (program_) glDeleteProgram(program_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

size_t GlShadowMap::render(const DrawList& list, const std::vector<DrawBatch>& casters, GlMeshes& meshes) {
  if (!on()) return 0;
  size_t vertices = 0;
  lightVp_ = list.sun.viewProjection;
  std::vector<float> data;
  for (const DrawBatch& b : casters) {
    for (size_t i : b.items) appendInstance(data, list.items[i].world, {}, {});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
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
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, list.width, list.height);
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the rasteriser starts on the map now
  return vertices;
}

void GlShadowMap::awaitDrawn() {
  if (!drawn_) return;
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
}

}  // namespace pm
