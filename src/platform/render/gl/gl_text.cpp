/*
 * Turns queued strings into textured triangles and draws them in one call. Strings wait as items
 * until flush(), which lays them out through the atlas, copies the atlas pixels to the texture if
 * they changed, then streams the vertices. That order matters: layout can add glyphs to the atlas,
 * so the upload has to follow it. The vertex list is a member, so its capacity is reused from one
 * flush to the next.
 */
#include "platform/render/gl/gl_text.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "platform/render/font/font_finder.h"
#include "platform/render/gl/gl_program.h"

namespace pm {

namespace {

unsigned program(const char* vs, const char* fs) {
  return buildGlProgram(vs, fs, "text");
}

// Maps pixels with y down to clip space with y up: on a 1280 by 720 screen, (640, 0) becomes (0,
// 1), the middle of the top edge.
const char* kTextVs = R"(#version 300 es
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 col;
uniform vec2 screen;
out vec2 t;
out vec4 c;
void main() {
  t = uv;
  c = col;
  gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
})";
// The atlas has a single channel, read as coverage, so it scales only the alpha and the colour
// stays unmultiplied, as the blend function in flush() expects.
const char* kTextFs = R"(#version 300 es
precision mediump float;
in vec2 t;
in vec4 c;
uniform sampler2D atlas;
out vec4 frag;
void main() { frag = vec4(c.rgb, c.a * texture(atlas, t).r); })";

constexpr int kFloatsPerVertex = 8;

}  // namespace

GlText::GlText(FontAtlas atlas) : atlas_(std::move(atlas)) {
  program_ = program(kTextVs, kTextFs);
  screenLoc_ = glGetUniformLocation(program_, "screen");
  atlasLoc_ = glGetUniformLocation(program_, "atlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  // Offsets must match the order build() writes: position at byte 0, uv at 8, colour at 16, with a
  // stride of 32.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter needs mipmaps, and this texture has only level 0, so without this
  // line it would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlText::~GlText() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

std::unique_ptr<GlText> GlText::open(std::string_view fontSetting, float pixelHeight, std::string* error) {
  FontLookup found = findCjkFont(fontSetting);
  if (!found) {
    if (error) *error = found.error;
    return nullptr;
  }
  auto atlas = FontAtlas::load(found.path, pixelHeight, error);
  if (!atlas) return nullptr;
  return std::make_unique<GlText>(std::move(*atlas));
}

void GlText::add(std::string_view utf8, float x, float y, float pixelHeight, Color c) {
  if (utf8.empty() || c.a <= 0) return;
  // Whole pixels, so glyphs at the atlas height land one texel per pixel.
  queue_.push_back({std::string(utf8), std::round(x), std::round(y), pixelHeight, c});
}

float GlText::width(std::string_view utf8, float pixelHeight) const {
  return atlas_.measure(utf8, pixelHeight);
}

float GlText::lineHeight(float pixelHeight) const {
  return atlas_.lineHeight(pixelHeight);
}

// Lays out the whole queue at flush time rather than in add(): a glyph that fills the atlas wipes
// it, and every quad taken before the wipe would point at the wrong glyph.
void GlText::build(std::vector<float>& verts) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    verts.clear();
    const uint64_t generation = atlas_.generation();
    for (const Item& it : queue_) {
      TextLayout l = atlas_.layout(it.text, it.pixelHeight);
      for (const GlyphQuad& q : l.quads) {
        const float x0 = it.x + q.x0, y0 = it.y + q.y0, x1 = it.x + q.x1, y1 = it.y + q.y1;
        const float v[6][4] = {{x0, y0, q.u0, q.v0}, {x1, y0, q.u1, q.v0}, {x1, y1, q.u1, q.v1},
                               {x0, y0, q.u0, q.v0}, {x1, y1, q.u1, q.v1}, {x0, y1, q.u0, q.v1}};
        for (const auto& p : v)
          verts.insert(verts.end(), {p[0], p[1], p[2], p[3], it.color.r, it.color.g, it.color.b, it.color.a});
      }
    }
    // An unchanged generation means no wipe happened during this pass, so every uv is still valid.
    // Otherwise the vertices are thrown away and laid out again.
    if (atlas_.generation() == generation) return;
  }
}

void GlText::upload() {
  if (allocated_ && !atlas_.dirty()) return;
  const int n = atlas_.size();
  // Rows are n single bytes with no padding. Under the usual alignment of 4, a width of 510 would
  // be read as 512 per row and skew the glyphs. The caller's value is put back afterwards.
  GLint align = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (!allocated_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    allocated_ = true;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n, n, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, align);
  atlas_.clearDirty();
}

void GlText::flush(int screenW, int screenH) {
  if (queue_.empty()) return;
  build(verts_);
  // Cleared before the size check, so text queued for a zero-sized screen is dropped, not kept for
  // a later frame.
  queue_.clear();
  if (verts_.empty() || screenW <= 0 || screenH <= 0) return;
  upload();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenLoc_, static_cast<float>(screenW), static_cast<float>(screenH));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(atlasLoc_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(),
               GL_STREAM_DRAW);
  // Each glyph is 48 floats, which makes 6 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / kFloatsPerVertex));
  glBindVertexArray(0);
}

}  // namespace pm
