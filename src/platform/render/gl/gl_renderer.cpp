#include "platform/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/gl/gl_meshes.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_scene_shader.h"
#include "platform/render/gl/gl_shadow.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb/stb_image_write.h>

namespace pm {

namespace {

// Maps UI units to clip space with y pointing down: on a screen 1280 wide, x = 320 becomes -0.5,
// and y = 0 becomes 1, the top edge.
const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 pos;
layout(location = 1) in vec4 col;
uniform vec2 screen;
out vec4 c;
void main() { c = col; gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0); })";
// The sky and line programs link with this fragment shader too, so their vertex shaders must also
// output a vec4 named c.
const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec4 c;
out vec4 frag;
void main() { frag = c; })";

// One sprite: a rectangle of a texture, tinted.
const char* kSpriteVs = R"(#version 300 es
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
uniform vec2 screen;
out vec2 t;
void main() { t = uv; gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0); })";
// The tint multiplies the texel, so opaque white leaves the texture as it is and a lower alpha
// fades it.
const char* kSpriteFs = R"(#version 300 es
precision mediump float;
in vec2 t;
uniform sampler2D tex;
uniform vec4 tint;
out vec4 frag;
void main() { frag = texture(tex, t) * tint; })";

// The sky's gradient, at the far plane: drawn after the solid scene, only where nothing else is.
const char* kSkyVs = R"(#version 300 es
layout(location = 0) in vec2 pos;
layout(location = 1) in vec4 col;
uniform vec2 screen;
out vec4 c;
void main() { c = col; gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 1.0, 1.0); })";

// The authoring aids' lines: position and colour per vertex, unshaded.
const char* kLineVs = R"(#version 300 es
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 col;
uniform mat4 viewProj;
out vec4 c;
void main() { c = vec4(col, 1.0); gl_Position = viewProj * vec4(pos, 1.0); })";

}  // namespace

void GlRenderer::setDetail(GlDetail detail) {
  if (detail == detail_) return;
  detail_ = detail;
  shadow_ = std::make_unique<GlShadowMap>(detail == GlDetail::Low ? 0 : kShadowMapSize);
}

// On low detail the shadow map gets size 0. The vertex array set up here holds six floats per
// vertex, x, y and then r, g, b, a, a layout that drawSky and flushQuads use without setting it
// again.
GlRenderer::GlRenderer(std::string_view fontSetting, GlDetail detail)
    : detail_(detail), shadow_(std::make_unique<GlShadowMap>(detail == GlDetail::Low ? 0 : kShadowMapSize)) {
  // text_ may end up null, in which case label() falls back to the built-in face.
  text_ = GlText::open(fontSetting, 32, &fontError_);
  meshes_ = std::make_unique<GlMeshes>();
  uiProgram_ = buildGlProgram(kUiVs, kUiFs, "ui");
  spriteProgram_ = buildGlProgram(kSpriteVs, kSpriteFs, "sprite");
  skyProgram_ = buildGlProgram(kSkyVs, kUiFs, "sky");
  lineProgram_ = buildGlProgram(kLineVs, kUiFs, "line");
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  meshes_.reset();
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &uiVbo_);
  if (lineVao_) {
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
  }
  glDeleteVertexArrays(1, &uiVao_);
  for (auto& [key, p] : scenePrograms_) glDeleteProgram(p.id);
  for (unsigned p : {uiProgram_, spriteProgram_, skyProgram_, lineProgram_}) glDeleteProgram(p);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
  }
}

// Returns the cached program for this combination, building it the first time. Glow ignores
// lights, texture and flat faces, so all its requests share one entry.
const GlSceneProgram& GlRenderer::sceneProgram(Surface surface, int lights, bool textured, bool flatFaces) {
  const bool glow = surface == Surface::Glow;
  // The digits keep the variants apart: surface value 1 with flat faces, 3 lights and a texture
  // gives 1131. Lights have one digit, so ten would collide with the flat-face flag.
  const int key = static_cast<int>(surface) * 1000 +
                  (glow ? 0 : (flatFaces ? 100 : 0) + lights * 10 + (textured ? 1 : 0));
  auto it = scenePrograms_.find(key);
  if (it == scenePrograms_.end()) {
    GlSceneVariant v;
    v.surface = surface;
    v.lights = glow ? 0 : lights;
    v.textured = !glow && textured;
    v.flatFaces = !glow && flatFaces;
    // Shadows and fog are not in the key, so a cached program keeps the values that held when it
    // was built.
    v.shadows = shadow_->on();
    v.fog = detail_ != GlDetail::Low;
    it = scenePrograms_.emplace(key, buildSceneProgram(v)).first;
  }
  return it->second;
}

void GlRenderer::draw(const DrawList& list) {
  // The sun's map first: switching framebuffers hands what was drawn so far to the rasteriser, so
  // a clear of the screen before it would be done on its own and the screen read back afterwards.
  lastShadowVertices_ = 0;
  if (shadow_->on() && list.sun.shadows) lastShadowVertices_ = shadow_->render(list, *meshes_);
  // A letterboxed frame: black bars first, over the whole framebuffer.
  const bool boxed = list.targetWidth > 0 && list.targetHeight > 0;
  if (boxed) {
    glViewport(0, 0, list.targetWidth, list.targetHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Below full scale the 3D scene goes into a smaller target, stretched over the screen with
  // filtering; the rasteriser's work follows the pixel count. The UI stays sharp at full size.
  const int sceneW = scaledSide(list.width), sceneH = scaledSide(list.height);
  const bool scaled = sceneW != list.width || sceneH != list.height;
  if (scaled) {
    bindSceneTarget(sceneW, sceneH);
  } else {
    frameViewport(list);
    // The clear below stays inside the frame, off the bars.
    if (boxed) glEnable(GL_SCISSOR_TEST);
  }
  glClearColor(0.847f, 0.914f, 0.969f, 1);  // the horizon's haze
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  std::vector<DrawBatch> batches = batchScene(list, detail_ == GlDetail::Low);
  lastDrawCalls_ = batches.size();
  drawScene(list, batches);
  drawDebugLines(list);
  if (scaled) upscaleScene(list);
  drawUi(list.ui, static_cast<float>(list.width) / list.uiScale,
         static_cast<float>(list.height) / list.uiScale);
  // Handed over now, a software rasteriser draws the frame on its threads while the caller goes on.
  glFlush();
}

double GlRenderer::shadowWaitMs() const {
  return shadow_->lastWaitMs();
}

void GlRenderer::setRenderScale(float scale) {
  renderScale_ = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

int GlRenderer::scaledSide(int side) const {
  if (renderScale_ >= 1.0f) return side;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * renderScale_)));
}

// The frame's place in the window's framebuffer: all of it, or a letterboxed band (GL counts rows
// from the bottom).
void GlRenderer::frameViewport(const DrawList& list) {
  const int fbHeight = list.targetHeight > 0 ? list.targetHeight : list.height;
  glViewport(list.originX, fbHeight - list.originY - list.height, list.width, list.height);
  glScissor(list.originX, fbHeight - list.originY - list.height, list.width, list.height);
}

// The scene's own colour and depth at the scaled size, made (or remade) when the size changes.
void GlRenderer::bindSceneTarget(int width, int height) {
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (width != sceneTargetW_ || height != sceneTargetH_) {
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneTargetW_ = width;
    sceneTargetH_ = height;
  }
  glViewport(0, 0, width, height);
}

// The scaled scene stretched over the screen, filtered. A textured quad rather than a blit: the
// software rasteriser queues it behind the scene, where a blit would wait for the scene.
void GlRenderer::upscaleScene(const DrawList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frameViewport(list);
  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  // The target's rows run bottom to top.
  const float v[] = {0, 0, 0, 1, w, 0, 1, 1, w, h, 1, 0, 0, 0, 0, 1, w, h, 1, 0, 0, h, 0, 0};
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  texturedQuad(v, sceneColor_, Color::white(), w, h);
}

// The sky: a gradient from the zenith down to the haze at the horizon, behind everything. The
// horizon is where a point far ahead on the level of the eye lands on the screen.
void GlRenderer::drawSky(const DrawList& list) {
  // Without a camera there is no horizon to find, and the background stays the clear colour.
  if (!list.camera.object) return;
  const float w = static_cast<float>(list.width) / list.uiScale,
              h = static_cast<float>(list.height) / list.uiScale;
  Vec3 ahead = list.camera.rotation.forward();
  // Dropping the vertical part puts the far point at eye height whatever the camera's pitch.
  ahead.y = 0;
  float horizon = h * 0.5f;
  // Looking straight up or down leaves no level direction to normalise, so the horizon stays at
  // mid-screen.
  if (ahead.length() > 1e-3f) {
    Vec3 far = list.camera.eye + ahead.normalized() * 900.0f;
    const Mat4& m = list.camera.viewProjection;
    // Only the y and w rows of the column-major matrix are needed, since the horizon is a height
    // alone.
    float cy = m[1] * far.x + m[5] * far.y + m[9] * far.z + m[13];
    float cw = m[3] * far.x + m[7] * far.y + m[11] * far.z + m[15];
    // Converts clip y to UI units from the top: with h = 720, cy / cw = 0.5 gives 180. A point not
    // in front of the eye has no usable quotient, and the clamp keeps steep angles within a screen
    // of the view.
    if (cw > 1e-4f) horizon = std::clamp((0.5f - 0.5f * cy / cw) * h, -h, 2 * h);
  }
  // The horizon is at or above the top edge, so no sky shows. This also keeps the division by
  // horizon in at() away from zero.
  if (horizon <= 0) return;
  const Color zenith{0.494f, 0.714f, 0.949f, 1}, haze{0.847f, 0.914f, 0.969f, 1};
  std::vector<float> v;
  // Nothing is drawn below the horizon, where the clear colour is already the haze.
  const float top = 0, bottom = std::min(horizon, h);
  auto at = [&](float y) {
    // Halfway down to the horizon k is 0.5, squared to 0.25, so the colour there is still three
    // quarters zenith.
    float k = std::clamp(y / horizon, 0.0f, 1.0f);
    k = k * k;  // most of the sky is blue; the haze hugs the horizon
    return Color{zenith.r + (haze.r - zenith.r) * k, zenith.g + (haze.g - zenith.g) * k,
                 zenith.b + (haze.b - zenith.b) * k, 1};
  };
  // The GPU blends colours linearly between vertices, so several bands are needed to follow the
  // squared curve.
  constexpr int kBands = 8;
  for (int i = 0; i < kBands; ++i) {
    float y0 = top + (bottom - top) * static_cast<float>(i) / kBands;
    float y1 = top + (bottom - top) * static_cast<float>(i + 1) / kBands;
    Color c0 = at(y0), c1 = at(y1);
    const float q[6][6] = {{0, y0, c0.r, c0.g, c0.b, 1}, {w, y0, c0.r, c0.g, c0.b, 1},
                           {w, y1, c1.r, c1.g, c1.b, 1}, {0, y0, c0.r, c0.g, c0.b, 1},
                           {w, y1, c1.r, c1.g, c1.b, 1}, {0, y1, c1.r, c1.g, c1.b, 1}};
    for (const auto& p : q) v.insert(v.end(), p, p + 6);
  }
  // Where the depth is still the clear's, nothing solid was drawn: only there is sky.
  glEnable(GL_DEPTH_TEST);
  // The sky shader puts its vertices at depth 1, equal to the cleared depth; GL_LESS would reject
  // them everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  glUniform2f(glGetUniformLocation(skyProgram_, "screen"), w, h);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 6));
  glBindVertexArray(0);
  // Depth writes and GL_LESS come back for whatever is drawn next.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// The authoring aids' lines (waypoint curves), unshaded, over the scene's depth.
void GlRenderer::drawDebugLines(const DrawList& list) {
  if (list.lines.empty()) return;
  std::vector<float> v;
  v.reserve(list.lines.size() * 12);
  for (const DebugDraw::Line& l : list.lines) {
    v.insert(v.end(), {l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.to.x, l.to.y, l.to.z,
                       l.color.r, l.color.g, l.color.b});
  }
  // The line buffers are made on the first frame that has lines, so a game without them pays
  // nothing.
  if (!lineVao_) {
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
  }
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  // With the depth test on, solid shapes in front of a line hide it.
  glEnable(GL_DEPTH_TEST);
  glUseProgram(lineProgram_);
  glUniformMatrix4fv(glGetUniformLocation(lineProgram_, "viewProj"), 1, GL_FALSE,
                     list.camera.viewProjection.data());
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 6));
  glBindVertexArray(0);
}

// The solid runs, the sky behind them, then what is see-through (fading smoke) blended over both
// without hiding what lies behind it. Every run is one instanced draw.
void GlRenderer::drawScene(const DrawList& list, const std::vector<DrawBatch>& batches) {
  const Vec3 eye = list.camera.eye, ahead = list.camera.rotation.forward();
  // Every lamp that is on is also seen as a small bright ball: a run of glowing spheres.
  std::vector<float> instances;
  instances.reserve((list.items.size() + list.lights.size()) * kInstanceFloats);
  for (const DrawLight& l : list.lights) {
    // Brightness changes the ball's size within limits: intensity 1 gives a scale of 0.24, and 3
    // is held at 2, giving 0.48.
    float r = 0.24f * std::clamp(l.intensity, 0.5f, 2.0f);
    // The lamps go in ahead of the batches because they are submitted first. The matrix is
    // column-major: scale on the diagonal, position in the last four values.
    appendInstance(instances,
                   {r, 0, 0, 0, 0, r, 0, 0, 0, 0, r, 0, l.position.x, l.position.y, l.position.z, 1},
                   {l.color.r, l.color.g, l.color.b, 1}, {});
  }
  // Items are appended batch by batch, so that each batch fills one unbroken stretch of the
  // buffer.
  for (const DrawBatch& b : batches) {
    for (size_t i : b.items) {
      const DrawItem& it = list.items[i];
      appendInstance(instances, it.world, it.material.color, it.material.pattern);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
               GL_STREAM_DRAW);

  const bool shadows = shadow_->on() && list.sun.shadows;
  if (shadows) {
    shadow_->awaitDrawn();  // the runs' instances above were gathered while the map was drawn
    // The shadow map stays on unit 1 for the whole scene, and unit 0 is made active again for the
    // material textures.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    glActiveTexture(GL_TEXTURE0);
  }
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // the scenes are left-handed
  // Uniforms that hold for the whole frame, set once per program the frame uses.
  std::vector<const GlSceneProgram*> ready;
  // Programs are told apart by address, so the cached entries must stay in place while new
  // variants are added during the frame.
  auto use = [&](const GlSceneProgram& p) {
    glUseProgram(p.id);
    if (std::find(ready.begin(), ready.end(), &p) != ready.end()) return;
    ready.push_back(&p);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, list.camera.viewProjection.data());
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform3f(p.ahead, ahead.x, ahead.y, ahead.z);
    glUniform3f(p.sunDir, list.sun.towards.x, list.sun.towards.y, list.sun.towards.z);
    // A negative location means the variant has no such uniform. shadowsOff covers a program built
    // with shadows in a frame whose sun casts none.
    if (p.shadowVp >= 0) glUniformMatrix4fv(p.shadowVp, 1, GL_FALSE, shadow_->lightViewProjection().data());
    if (p.shadowsOff >= 0) glUniform1f(p.shadowsOff, shadows ? 0.0f : 1.0f);
  };
  // A software rasteriser starts on the runs handed over so far while the rest are submitted: the
  // scene goes over in parts of about a quarter of its vertices each (fewer parts overlap less, more
  // cost more hand-overs than they gain). The first part is a quarter of that, so the rasteriser,
  // done with the sun's map by now, has work again soon.
  size_t total = 0;
  for (const DrawBatch& b : batches) {
    if (const GlMesh* mesh = meshes_->get(b.mesh))
      total += static_cast<size_t>(mesh->vertices) * b.items.size();
  }
  // With 4000 vertices a part is 1001, and the first hand-over comes after 250. The added 1 keeps
  // a part from being zero.
  const size_t part = total / 4 + 1;
  // first is the index of the next run's first instance in the buffer, and handed is the vertex
  // count at the last flush.
  size_t first = 0, handed = 0;
  lastVertices_ = 0;
  // Runs must be submitted in the order their instances were appended, since each call moves first
  // on by its own count.
  auto submit = [&](const GlMesh& mesh, size_t count) {
    meshes_->bind(mesh, instanceVbo_, first);
    lastVertices_ += GlMeshes::draw(mesh, count);
    first += count;
    if (lastVertices_ - handed >= (handed == 0 ? part / 4 : part)) {
      glFlush();
      handed = lastVertices_;
    }
  };
  if (!list.lights.empty()) {
    use(sceneProgram(Surface::Glow, 0, false, false));
    submit(*meshes_->get({MeshShape::Sphere, false, 0}), list.lights.size());
  }
  bool culling = false, blending = false, skyDrawn = false;
  float pos[4 * kItemLights], col[4 * kItemLights];
  for (const DrawBatch& b : batches) {
    const GlMesh* mesh = meshes_->get(b.mesh);
    if (!mesh) {
      // The instances of a batch without a mesh are in the buffer all the same; without this step
      // every later run would read the wrong ones.
      first += b.items.size();
      continue;
    }
    // The sky waits for the solid runs and must precede the first blended one, so blended runs
    // have to come last in the list. drawSky turns blending off and depth writes on, so it also
    // has to run before the switch below.
    if (b.blended && !skyDrawn) {
      drawSky(list);
      skyDrawn = true;
    }
    if (b.blended != blending) {
      blending = b.blended;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Blended runs test depth but do not write it, so one puff of smoke does not cut out another
      // behind it.
      glDepthMask(blending ? GL_FALSE : GL_TRUE);
    }
    if (b.cull != culling) {
      culling = b.cull;
      culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    // The first item supplies the texture for the whole run, so a batch must not be empty and its
    // items must share that texture.
    const DrawItem& lead = list.items[b.items.front()];
    // The cap matches the size of pos and col, and any lights beyond it are left out.
    const int lights = static_cast<int>(std::min(b.lights.size(), kItemLights));
    const GlSceneProgram& p = sceneProgram(b.surface, lights, b.texture != nullptr, mesh->flatFaces);
    use(p);
    if (b.texture) {
      // Unit 0 has to be active before texture() is called: an upload binds to the active unit and
      // would otherwise displace the shadow map on unit 1.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture(lead.material.mainTexture));
    }
    if (lights > 0 && b.surface != Surface::Glow) {
      // Only the lights whose range reaches the shapes' boxes; the rest add nothing.
      for (int k = 0; k < lights; ++k) {
        const DrawLight& l = list.lights[b.lights[static_cast<size_t>(k)]];
        const float at[4] = {l.position.x, l.position.y, l.position.z, l.range};
        // Intensity is folded into the colour here, while the position's fourth value carries the
        // range.
        const float c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
        std::copy(at, at + 4, pos + 4 * k);
        std::copy(c, c + 4, col + 4 * k);
      }
      glUniform4fv(p.lightPos, lights, pos);
      glUniform4fv(p.lightColor, lights, col);
    }
    submit(*mesh, b.items.size());
  }
  // With no blended run the loop never reached the sky, so it is drawn now.
  if (!skyDrawn) drawSky(list);
  // Clearing the depth buffer obeys the depth mask, so leaving it off would keep this frame's
  // depth into the next.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// A texture whose pixels are all there; anything else is drawn in the material's colour alone.
bool GlRenderer::drawable(const std::shared_ptr<Texture>& t) {
  return drawableTexture(t.get());
}

// Queues two triangles that share the diagonal from top left to bottom right. Nothing reaches the
// screen until flushQuads.
void GlRenderer::quad(float x, float y, float w, float h, Color c) {
  const float p[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
  for (auto& v : p) uiVerts_.insert(uiVerts_.end(), {v[0], v[1], c.r, c.g, c.b, c.a});
}

// Width of the fallback text at scale 1. The advances must match those in text(), or centred
// labels drift.
float GlRenderer::textWidth(const std::string& s) const {
  float w = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch < 0x80) {
      char one[2] = {static_cast<char>(ch), 0};
      w += static_cast<float>(stb_easy_font_width(one));
      ++i;
    } else {
      w += 8;
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so a three-byte Chinese character
      // counts once.
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return w;
}

// The fallback without a CJK font: ASCII through the easy font, any other character a box.
void GlRenderer::text(const std::string& s, float x, float y, float scale, Color c) {
  // The buffer is kept between calls and has room for 270 quads of 64 bytes, while one character
  // is printed at a time.
  static std::vector<char> buf(64 * 270);
  for (size_t i = 0; i < s.size();) {
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch < 0x80) {
      char one[2] = {static_cast<char>(ch), 0};
      int quads = stb_easy_font_print(0, 0, one, nullptr, buf.data(), static_cast<int>(buf.size()));
      for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(buf.data() + q * 64);  // 4 vertices of x, y, z, rgba
        // A vertex takes 16 bytes, or four floats, so index 8 is the third vertex, the corner
        // opposite the first.
        float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
        quad(x + x0 * scale, y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale, c);
      }
      x += static_cast<float>(stb_easy_font_width(one)) * scale;
      ++i;
    } else {
      // The box is 6 wide inside an advance of 8, with a gap of 1 on either side; at scale 2 it is
      // 12 by 14 and the pen moves 16.
      quad(x + scale, y, 6 * scale, 7 * scale, c);
      x += 8 * scale;
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
}

void GlRenderer::flushText(float width, float height) {
  if (text_) {
    text_->flush(static_cast<int>(width), static_cast<int>(height));
    return;
  }
  drawTriangles(uiVerts_.data(), uiVerts_.size() / UiShapes::kFloatsPerVertex, width, height);
  uiVerts_.clear();
}

// Returns the GL texture for t, uploading its pixels on first use. A hit binds nothing, so callers
// bind the id themselves. Pixels changed in place on a living texture are not uploaded again.
unsigned GlRenderer::texture(const std::shared_ptr<Texture>& t) {
  auto it = textures_.find(t.get());
  // The cache is keyed by address, which a new texture can take over once the old one is freed. An
  // expired entry reveals this, and its GL name is then reused for the new pixels.
  if (it != textures_.end() && !it->second.texture.expired()) return it->second.id;
  unsigned id = it != textures_.end() ? it->second.id : 0;
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textures_[t.get()] = {t, id};
  return id;
}

void GlRenderer::sprite(const Sprite& sp, UiRect r, Color tint, float width, float height) {
  if (!drawable(sp.texture)) return;
  const Texture* t = sp.texture.get();
  float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
  float u0 = sp.rect.x / tw, u1 = (sp.rect.x + sp.rect.width) / tw;
  float v0 = sp.rect.y / th, v1 = (sp.rect.y + sp.rect.height) / th;  // rows run top to bottom
  const float v[] = {r.x, r.y, u0, v0, r.x + r.w, r.y,       u1, v0, r.x + r.w, r.y + r.h, u1, v1,
                     r.x, r.y, u0, v0, r.x + r.w, r.y + r.h, u1, v1, r.x,       r.y + r.h, u0, v1};
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  texturedQuad(v, texture(sp.texture), tint, width, height);
}

// Two triangles of x, y, u, v through the sprite program, tinted; blending is the caller's.
void GlRenderer::texturedQuad(const float (&v)[24], unsigned tex, Color tint, float width, float height) {
  glDisable(GL_DEPTH_TEST);
  glUseProgram(spriteProgram_);
  glUniform2f(glGetUniformLocation(spriteProgram_, "screen"), width, height);
  glUniform4f(glGetUniformLocation(spriteProgram_, "tint"), tint.r, tint.g, tint.b, tint.a);
  glUniform1i(glGetUniformLocation(spriteProgram_, "tex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  // Back to the coloured quads' layout.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

void GlRenderer::label(const UiLabel& it) {
  if (it.text.empty()) return;
  if (text_) {
    float x = it.rect.x + 4;
    if (it.centred) x = it.rect.x + (it.rect.w - text_->width(it.text, it.size)) / 2;
    float lines = static_cast<float>(1 + std::count(it.text.begin(), it.text.end(), '\n'));
    float y = it.rect.y + (it.rect.h - text_->lineHeight(it.size) * lines) / 2;
    text_->add(it.text, x, y, it.size, it.color);
    return;
  }
  float scale = it.size / 10.0f;  // the built-in face is about 10 pixels high
  float x = it.rect.x + 4, y = it.rect.y + (it.rect.h - it.size) / 2;
  if (it.centred) x = it.rect.x + (it.rect.w - textWidth(it.text) * scale) / 2;
  text(it.text, x, y, scale, it.color);
}

void GlRenderer::drawTriangles(const float* verts, size_t vertices, float width, float height) {
  if (vertices == 0) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform2f(glGetUniformLocation(uiProgram_, "screen"), width, height);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(vertices * UiShapes::kFloatsPerVertex * sizeof(float)), verts,
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));
  glBindVertexArray(0);
}

// Reads RGBA bytes from the framebuffer bound for reading and returns them with the top row first,
// as writePng expects.
std::vector<uint8_t> GlRenderer::readPixels(int width, int height) const {
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom to top.
  size_t row = static_cast<size_t>(width) * 4;
  // Swaps rows from the outside in: with height 5, rows 0 and 4 and then 1 and 3, while the middle
  // row stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(px.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                     px.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                     px.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row));
  }
  return px;
}

// The pixels must be tightly packed, four bytes each, so that a row is width * 4 bytes. Returns
// false when the file could not be written.
bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace pm
