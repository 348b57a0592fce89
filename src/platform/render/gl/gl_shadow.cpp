#include "platform/render/gl/gl_shadow.h"

#include <GLES3/gl3.h>

#include "platform/render/gl/gl_program.h"

namespace pm {

namespace {
const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 pos;
uniform mat4 mvp;
void main() { gl_Position = mvp * vec4(pos, 1.0); })";
const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {})";

}  // namespace

GlShadowMap::GlShadowMap(int size) : size_(size) {
  if (size_ <= 0) return;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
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
  mvp_ = glGetUniformLocation(program_, "mvp");
}

GlShadowMap::~GlShadowMap() {
  if (program_) glDeleteProgram(program_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlShadowMap::render(const DrawList& list, unsigned boxVao, int boxCount, unsigned cylinderVao,
                         int cylinderCount, unsigned sphereVao, int sphereCount) {
  if (!on()) return;
  lightVp_ = list.sun.viewProjection;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  glUseProgram(program_);
  for (size_t i : list.sun.casters) {
    const DrawItem& item = list.items[i];
    unsigned vao = 0;
    int count = 0;
    switch (item.mesh) {
      case MeshShape::Box:
        vao = boxVao, count = boxCount;
        break;
      case MeshShape::Cylinder:
        vao = cylinderVao, count = cylinderCount;
        break;
      // Capsules cast as their bounding ball's mesh stretched: close enough for a shadow.
      case MeshShape::Sphere:
      case MeshShape::Capsule:
        vao = sphereVao, count = sphereCount;
        break;
      case MeshShape::None:
        break;
    }
    if (!vao) continue;
    Mat4 mvp = lightVp_ * item.world;
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.data());
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, count);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, list.width, list.height);
}

}  // namespace pm
