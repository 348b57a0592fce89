#include "platform/render/gl/gl_shadow.h"

#include <GLES3/gl3.h>

#include <cmath>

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

// How much of the city round the focus the map covers, and how far ahead of the eye it centres.
constexpr float kHalfWidth = 60, kAhead = 35, kDepth = 400;

Mat4 ortho(float halfWidth, float nearClip, float farClip) {
  Mat4 m{};
  m[0] = 1 / halfWidth;
  m[5] = 1 / halfWidth;
  m[10] = 2 / (farClip - nearClip);
  m[14] = -(farClip + nearClip) / (farClip - nearClip);
  m[15] = 1;
  return m;
}
}  // namespace

Vec3 GlShadowMap::towardsSun() { return Vec3{0.5f, 0.7071f, -0.5f}.normalized(); }

GlShadowMap::GlShadowMap(int size) : size_(size) {
  if (size_ <= 0) return;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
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

void GlShadowMap::render(const DrawList& list, unsigned boxVao, int boxCount, unsigned cylinderVao, int cylinderCount,
                         unsigned sphereVao, int sphereCount) {
  if (!on()) return;
  // Centred a little ahead of the eye on the street, snapped to the map's texels so that the
  // shadows' edges do not crawl as the camera moves.
  Vec3 ahead = list.camera.rotation.forward();
  ahead.y = 0;
  Vec3 focus = list.camera.eye + (ahead.length() > 1e-3f ? ahead.normalized() * kAhead : Vec3{});
  focus.y = 0;
  const float texel = 2 * kHalfWidth / static_cast<float>(size_);
  focus.x = std::round(focus.x / texel) * texel;
  focus.z = std::round(focus.z / texel) * texel;
  const Vec3 sun = towardsSun();
  const Quat facing = Quat::lookRotation(sun * -1.0f);
  lightVp_ = ortho(kHalfWidth, 1, kDepth) * viewMatrix(focus + sun * (kDepth / 2), facing);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  glUseProgram(program_);
  for (const DrawItem& item : list.items) {
    // Light and the street itself throw no shadow.
    if (item.material.surface == Surface::Glow || item.material.surface == Surface::Street) continue;
    unsigned vao = 0;
    int count = 0;
    switch (item.mesh) {
      case MeshShape::Box: vao = boxVao, count = boxCount; break;
      case MeshShape::Cylinder: vao = cylinderVao, count = cylinderCount; break;
      // Capsules cast as their bounding ball's mesh stretched: close enough for a shadow.
      case MeshShape::Sphere:
      case MeshShape::Capsule: vao = sphereVao, count = sphereCount; break;
      case MeshShape::None: break;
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
