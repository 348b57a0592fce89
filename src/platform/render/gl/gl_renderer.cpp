#include "platform/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shadow.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb/stb_image_write.h>

namespace pm {

namespace {

// Position, normal and texture coordinates per vertex.
constexpr int kMeshFloats = 8;
void push(std::vector<float>& v, Vec3 p, Vec3 n, float u, float t) {
  v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, t});
}

// Unit shapes in a 1x1x1 box centred on the origin. Each box face carries the whole texture, a
// cylinder's side wraps it once around, a sphere takes it by longitude and latitude.
std::vector<float> boxMesh() {
  std::vector<float> v;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n = axes[a] * s, t1 = axes[(a + 1) % 3], t2 = axes[(a + 2) % 3];
      Vec3 c = n * 0.5f;
      Vec3 p[4] = {c - t1 * 0.5f - t2 * 0.5f, c + t1 * 0.5f - t2 * 0.5f, c + t1 * 0.5f + t2 * 0.5f,
                   c - t1 * 0.5f + t2 * 0.5f};
      const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      // One winding for every face seen from outside, so back faces can be culled.
      for (int i : s > 0 ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2}) {
        push(v, p[i], n, uv[i][0], uv[i][1]);
      }
    }
  return v;
}

std::vector<float> cylinderMesh(int seg = 24) {
  std::vector<float> v;
  for (int i = 0; i < seg; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(seg);
    float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(seg);
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Vec3 b0 = d0 * 0.5f + Vec3{0, -0.5f, 0}, b1 = d1 * 0.5f + Vec3{0, -0.5f, 0};
    Vec3 t0 = b0 + Vec3{0, 1, 0}, t1 = b1 + Vec3{0, 1, 0};
    Vec3 n = (d0 + d1).normalized();
    float u0 = static_cast<float>(i) / static_cast<float>(seg),
          u1 = static_cast<float>(i + 1) / static_cast<float>(seg);
    push(v, b0, n, u0, 1);
    push(v, b1, n, u1, 1);
    push(v, t1, n, u1, 0);
    push(v, b0, n, u0, 1);
    push(v, t1, n, u1, 0);
    push(v, t0, n, u0, 0);
    auto cap = [](Vec3 d) { return std::array<float, 2>{0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z}; };
    auto c0 = cap(d0), c1 = cap(d1);
    push(v, {0, 0.5f, 0}, Vec3::up(), 0.5f, 0.5f);
    push(v, t0, Vec3::up(), c0[0], c0[1]);
    push(v, t1, Vec3::up(), c1[0], c1[1]);
    push(v, {0, -0.5f, 0}, -Vec3::up(), 0.5f, 0.5f);
    push(v, b1, -Vec3::up(), c1[0], c1[1]);
    push(v, b0, -Vec3::up(), c0[0], c0[1]);
  }
  return v;
}

std::vector<float> sphereMesh(int rings = 12, int seg = 24) {
  std::vector<float> v;
  auto at = [&](int r, int s) {
    float th = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    float ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(seg);
    return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      Vec3 q[4] = {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)};
      const int rs[4][2] = {{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}};
      for (int i : {0, 1, 2, 0, 2, 3}) {
        push(v, q[i] * 0.5f, q[i], static_cast<float>(rs[i][1]) / static_cast<float>(seg),
             static_cast<float>(rs[i][0]) / static_cast<float>(rings));
      }
    }
  return v;
}

// An upright capsule filling the unit box once scaled by its renderer's size: caps of radius
// `cap` (a share of the height, under 0.5) on a side of radius 0.5. The normals are divided by
// that scale ahead, so that the shader's model matrix turns them back into true ones.
std::vector<float> capsuleMesh(float cap, int rings = 12, int seg = 24) {
  std::vector<float> v;
  const float half = 0.5f - cap;  // where the caps meet the side
  const int capRings = rings / 2;
  auto at = [&](int r, int s, Vec3& normal) {
    // Rings 0..capRings run over the top cap, the rest over the bottom one; the two middle rings
    // sit at the equator of each cap, so the band between them is the side.
    const bool top = r <= capRings;
    const int k = top ? r : r - 1;
    float th = 3.14159265f * static_cast<float>(k) / static_cast<float>(2 * capRings);
    float ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(seg);
    Vec3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    normal = {d.x, d.y * 2 * cap, d.z};
    return Vec3{0.5f * d.x, (top ? half : -half) + cap * d.y, 0.5f * d.z};
  };
  const int total = 2 * capRings + 1;
  for (int r = 0; r < total; ++r)
    for (int s = 0; s < seg; ++s) {
      Vec3 n[4];
      Vec3 q[4] = {at(r, s, n[0]), at(r + 1, s, n[1]), at(r + 1, s + 1, n[2]), at(r, s + 1, n[3])};
      const int rs[4][2] = {{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}};
      for (int i : {0, 1, 2, 0, 2, 3}) {
        push(v, q[i], n[i], static_cast<float>(rs[i][1]) / static_cast<float>(seg),
             static_cast<float>(rs[i][0]) / static_cast<float>(total));
      }
    }
  return v;
}

unsigned program(const char* vs, const char* fs) {
  return buildGlProgram(vs, fs, "scene");
}

const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 mvp;
uniform mat4 model;
uniform mat4 shadowVp;
out vec3 n;
out vec3 world;
out vec2 t;
out vec4 shadowPos;
void main() {
  n = mat3(model) * normal;
  t = uv;
  world = (model * vec4(pos, 1.0)).xyz;
  shadowPos = shadowVp * vec4(world, 1.0);
  gl_Position = mvp * vec4(pos, 1.0);
})";
// Flat sun shading plus the point lights that reach the shape (siren, brake and head lights),
// built once per number of lights: a loop of fixed length, none at all without lights, keeps the
// software rasteriser's per-pixel cost down. An emissive shape (a lamp itself) shows its colour.
const char* kMeshFsBody = R"(
precision highp float;
in vec3 n;
in vec3 world;
in vec2 t;
uniform vec4 color;
uniform int emissive;
uniform int surface;    // 0 plain, 1 facade, 2 street, 3 glow
uniform vec4 pattern;
uniform vec3 eye;
uniform int shadows;
uniform highp sampler2DShadow shadowMap;
uniform float shadowTexel;
in vec4 shadowPos;
#if TEXTURED
uniform sampler2D tex;
#endif
#if LIGHTS > 0
uniform vec4 lightPos[LIGHTS];   // xyz, range
uniform vec4 lightColor[LIGHTS]; // rgb * intensity
#endif
out vec4 frag;

// A late-afternoon sun at 45 degrees, sky light from above, warm bounce from the street.
uniform vec3 sunDir;
uniform int fogOn;
const vec3 kSun = vec3(1.0, 0.945, 0.863);
const vec3 kSky = vec3(0.616, 0.718, 0.851);
const vec3 kBounce = vec3(0.42, 0.384, 0.333);
const vec3 kHorizon = vec3(0.847, 0.914, 0.969);

// How much sun reaches this point: four taps round it, each a 2x2 comparison of its own.
float sunlight() {
  if (shadows == 0) return 1.0;
  vec3 p = shadowPos.xyz / shadowPos.w * 0.5 + 0.5;
  p.z -= 0.0006;  // a little bias against acne on faces that turn away from the sun
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float d = shadowTexel * 0.8;
  float s = texture(shadowMap, vec3(p.xy + vec2(-d, -d), p.z)) + texture(shadowMap, vec3(p.xy + vec2(d, -d), p.z)) +
            texture(shadowMap, vec3(p.xy + vec2(-d, d), p.z)) + texture(shadowMap, vec3(p.xy + vec2(d, d), p.z));
  // Fade out towards the map's edge, so the shadows end softly instead of on a line.
  float edge = smoothstep(0.38, 0.5, max(abs(p.x - 0.5), abs(p.y - 0.5)));
  return mix(s * 0.25, 1.0, edge);
}

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

vec3 facade(vec3 base, vec3 nn) {
  if (nn.y > 0.5) return base * 0.82;                     // the roof
  if (nn.y < -0.5) return base * 0.6;
  float u = abs(nn.x) > 0.5 ? world.z : world.x;
  float v = world.y;
  if (v > pattern.y - 0.8) return base * 0.88;            // the parapet's band
  if (v < 0.35) return base * 0.7;                        // the plinth
  vec2 cell = vec2(u / 2.0, v / 3.2);
  vec2 f = fract(cell);
  if (f.x < 0.2 || f.x > 0.8 || f.y < 0.25 || f.y > 0.75) {
    return (f.y < 0.08 || f.y > 0.94) ? base * 0.9 : base;  // trims between floors
  }
  float h = hash(floor(cell) + vec2(pattern.x, pattern.x * 0.37));
  return h > 0.9 ? vec3(1.0, 0.851, 0.541) : vec3(0.498, 0.655, 0.788) * (0.85 + 0.2 * h);
}

// Roads along both axes every `pattern.x`, centred on multiples of it.
vec3 street(vec3 base, vec3 nn) {
  if (nn.y < 0.5) return base;
  vec2 p = world.xz;
  float span = pattern.w;
  float roadHalf = pattern.y, walkOuter = pattern.z;
  vec3 asphalt = vec3(0.231, 0.247, 0.275);
  vec3 pavement = vec3(0.725, 0.706, 0.667);
  vec3 kerb = vec3(0.847, 0.831, 0.796);
  vec3 grass = vec3(0.427, 0.745, 0.353);
  vec3 paint = vec3(0.949, 0.949, 0.933);
  vec3 yellow = vec3(0.961, 0.773, 0.259);
  if (p.x < -walkOuter || p.y < -walkOuter || p.x > span + walkOuter || p.y > span + walkOuter) return grass;
  vec2 q = p - pattern.x * floor(p / pattern.x + 0.5);
  vec2 d = abs(q);
  float m = min(d.x, d.y);
  if (m > walkOuter) return pavement * 0.95;
  if (m > roadHalf) return m < roadHalf + 0.2 ? kerb : pavement;
  // On the road: the axis we run along is the one whose offset is larger.
  bool alongX = d.y <= d.x;
  float across = alongX ? q.y : q.x;
  float along = alongX ? p.x : p.y;
  float fromCrossing = alongX ? d.x : d.y;
  if (fromCrossing <= roadHalf) return asphalt;                    // the crossing itself
  if (fromCrossing < roadHalf + 3.5) {                              // the zebra, 3 deep
    return (fromCrossing > roadHalf + 0.5 && fract(across) < 0.5 && abs(across) < roadHalf - 0.4) ? paint : asphalt;
  }
  if (abs(across) < 0.075 && fract(along / 9.0) < 0.333) return yellow;
  if (abs(abs(across) - (roadHalf - 0.3)) < 0.075) return paint;
  return asphalt;
}

void main() {
  if (emissive == 1 || surface == 3) { frag = color; return; }
  if (emissive == 2) { frag = vec4(n, 1.0); return; }  // a debug line: its colour rides as the normal
  vec3 nn = normalize(n);
  float sun = max(dot(nn, sunDir), 0.0);
  if (sun > 0.0) sun *= sunlight();
  vec3 lit = kSun * sun * 0.8 + mix(kBounce, kSky, 0.5 + 0.5 * nn.y) * 0.55;
  // A soft vertical gradient over each facet: darker towards the street.
  lit *= 0.9 + 0.1 * clamp(world.y / 6.0, 0.0, 1.0);
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 d = lightPos[i].xyz - world;
    float k = clamp(1.0 - length(d) / lightPos[i].w, 0.0, 1.0);
    lit += lightColor[i].rgb * k * k * (0.4 + 0.6 * max(dot(nn, normalize(d + vec3(0.0001))), 0.0));
  }
#endif
#if TEXTURED
  vec4 surfaceColor = color * texture(tex, t);
#else
  vec4 surfaceColor = color;
#endif
  vec3 rgb = surfaceColor.rgb;
  if (surface == 1) rgb = facade(rgb, nn);
  else if (surface == 2) rgb = street(rgb, nn);
  // Linear fog towards the horizon, so the city fades instead of ending.
  float fog = fogOn == 0 ? 0.0 : clamp((length(world - eye) - 120.0) / 180.0, 0.0, 1.0);
  frag = vec4(mix(rgb * lit, kHorizon, fog), surfaceColor.a);
})";

const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 pos;
layout(location = 1) in vec4 col;
uniform vec2 screen;
out vec4 c;
void main() { c = col; gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0); })";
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
const char* kSpriteFs = R"(#version 300 es
precision mediump float;
in vec2 t;
uniform sampler2D tex;
uniform vec4 tint;
out vec4 frag;
void main() { frag = texture(tex, t) * tint; })";

}  // namespace

GlRenderer::GlRenderer(std::string_view fontSetting, GlDetail detail)
    : detail_(detail), shadow_(std::make_unique<GlShadowMap>(detail == GlDetail::Low ? 0 : kShadowMapSize)) {
  text_ = GlText::open(fontSetting, 32, &fontError_);
  for (size_t k = 0; k < meshPrograms_.size(); ++k) {
    int n = static_cast<int>(k) % (kMaxLights + 1), textured = static_cast<int>(k) / (kMaxLights + 1);
    std::string fs = "#version 300 es\n#define LIGHTS " + std::to_string(n) + "\n#define TEXTURED " +
                     std::to_string(textured) + "\n" + kMeshFsBody;
    MeshProgram& p = meshPrograms_[k];
    p.id = program(kMeshVs, fs.c_str());
    p.mvp = glGetUniformLocation(p.id, "mvp");
    p.model = glGetUniformLocation(p.id, "model");
    p.color = glGetUniformLocation(p.id, "color");
    p.emissive = glGetUniformLocation(p.id, "emissive");
    p.lightPos = glGetUniformLocation(p.id, "lightPos");
    p.lightColor = glGetUniformLocation(p.id, "lightColor");
    p.surface = glGetUniformLocation(p.id, "surface");
    p.pattern = glGetUniformLocation(p.id, "pattern");
    p.eye = glGetUniformLocation(p.id, "eye");
    p.shadowVp = glGetUniformLocation(p.id, "shadowVp");
    p.shadows = glGetUniformLocation(p.id, "shadows");
    p.sunDir = glGetUniformLocation(p.id, "sunDir");
    p.fog = glGetUniformLocation(p.id, "fogOn");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "tex"), 0);
    glUniform1i(glGetUniformLocation(p.id, "shadowMap"), 1);
    glUniform1f(glGetUniformLocation(p.id, "shadowTexel"),
                1.0f / static_cast<float>(std::max(shadow_->size(), 1)));
  }
  meshProgram_ = meshPrograms_[0].id;
  uiProgram_ = program(kUiVs, kUiFs);
  spriteProgram_ = program(kSpriteVs, kSpriteFs);
  box_ = upload(boxMesh());
  cylinder_ = upload(cylinderMesh());
  sphere_ = upload(sphereMesh());
  coarseCylinder_ = upload(cylinderMesh(8));
  coarseSphere_ = upload(sphereMesh(5, 8));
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
  std::vector<Mesh*> meshes = {&box_, &cylinder_, &sphere_, &coarseCylinder_, &coarseSphere_};
  for (auto& [key, m] : capsules_) meshes.push_back(&m);
  for (Mesh* m : meshes) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteVertexArrays(1, &m->vao);
  }
  glDeleteBuffers(1, &uiVbo_);
  if (lineVao_) {
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
  }
  glDeleteVertexArrays(1, &uiVao_);
  for (const MeshProgram& p : meshPrograms_) glDeleteProgram(p.id);
  glDeleteProgram(uiProgram_);
  glDeleteProgram(spriteProgram_);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

// A capsule's caps take their radius from its width, so its mesh depends on how tall it is for
// that width: one mesh per share, in 64ths of the height. As wide as tall or wider, it is a ball.
const GlRenderer::Mesh& GlRenderer::capsule(Vec3 size, bool coarse) {
  const float radius = 0.5f * std::min(std::abs(size.x), std::abs(size.z));
  const float height = std::abs(size.y);
  if (height <= 2 * radius || height <= 0) return coarse ? coarseSphere_ : sphere_;
  const int share = std::clamp(static_cast<int>(std::lround(64 * radius / height)), 1, 31);
  const int key = coarse ? -share : share;
  auto it = capsules_.find(key);
  if (it == capsules_.end()) {
    const float cap = static_cast<float>(share) / 64;
    it = capsules_.emplace(key, upload(coarse ? capsuleMesh(cap, 6, 8) : capsuleMesh(cap))).first;
  }
  return it->second;
}

GlRenderer::Mesh GlRenderer::upload(const std::vector<float>& data) {
  Mesh m;
  m.count = static_cast<int>(data.size() / kMeshFloats);
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kMeshFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  return m;
}

void GlRenderer::draw(const DrawList& list) {
  glViewport(0, 0, list.width, list.height);
  glClearColor(0.847f, 0.914f, 0.969f, 1);  // the horizon's haze
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (shadow_->on() && list.sun.shadows) {
    shadow_->render(list, box_.vao, box_.count, coarseCylinder_.vao, coarseCylinder_.count, coarseSphere_.vao,
                    coarseSphere_.count);
  }
  drawSky(list);
  drawScene(list);
  drawDebugLines(list);
  drawUi(list.ui, static_cast<float>(list.width) / list.uiScale,
         static_cast<float>(list.height) / list.uiScale);
}

// The sky: a gradient from the zenith down to the haze at the horizon, behind everything. The
// horizon is where a point far ahead on the level of the eye lands on the screen.
void GlRenderer::drawSky(const DrawList& list) {
  if (!list.camera.object) return;
  const float w = static_cast<float>(list.width) / list.uiScale,
              h = static_cast<float>(list.height) / list.uiScale;
  Vec3 ahead = list.camera.rotation.forward();
  ahead.y = 0;
  float horizon = h * 0.5f;
  if (ahead.length() > 1e-3f) {
    Vec3 far = list.camera.eye + ahead.normalized() * 900.0f;
    const Mat4& m = list.camera.viewProjection;
    float cy = m[1] * far.x + m[5] * far.y + m[9] * far.z + m[13];
    float cw = m[3] * far.x + m[7] * far.y + m[11] * far.z + m[15];
    if (cw > 1e-4f) horizon = std::clamp((0.5f - 0.5f * cy / cw) * h, -h, 2 * h);
  }
  if (horizon <= 0) return;
  const Color zenith{0.494f, 0.714f, 0.949f, 1}, haze{0.847f, 0.914f, 0.969f, 1};
  uiVerts_.clear();
  const float top = 0, bottom = std::min(horizon, h);
  auto at = [&](float y) {
    float k = std::clamp(y / horizon, 0.0f, 1.0f);
    k = k * k;  // most of the sky is blue; the haze hugs the horizon
    return Color{zenith.r + (haze.r - zenith.r) * k, zenith.g + (haze.g - zenith.g) * k,
                 zenith.b + (haze.b - zenith.b) * k, 1};
  };
  constexpr int kBands = 8;
  for (int i = 0; i < kBands; ++i) {
    float y0 = top + (bottom - top) * static_cast<float>(i) / kBands;
    float y1 = top + (bottom - top) * static_cast<float>(i + 1) / kBands;
    Color c0 = at(y0), c1 = at(y1);
    const float v[6][6] = {{0, y0, c0.r, c0.g, c0.b, 1}, {w, y0, c0.r, c0.g, c0.b, 1},
                           {w, y1, c1.r, c1.g, c1.b, 1}, {0, y0, c0.r, c0.g, c0.b, 1},
                           {w, y1, c1.r, c1.g, c1.b, 1}, {0, y1, c1.r, c1.g, c1.b, 1}};
    for (const auto& p : v) uiVerts_.insert(uiVerts_.end(), p, p + 6);
  }
  glDisable(GL_DEPTH_TEST);
  flushQuads(w, h);
  glEnable(GL_DEPTH_TEST);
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
  if (!lineVao_) {
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
  }
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  // The mesh program's normal slot carries the colour; emissive shading passes it through.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glUseProgram(meshProgram_);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "mvp"), 1, GL_FALSE,
                     list.camera.viewProjection.data());
  glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "model"), 1, GL_FALSE, identity);
  glUniform1i(glGetUniformLocation(meshProgram_, "emissive"), 2);
  glUniform4f(glGetUniformLocation(meshProgram_, "color"), 1, 1, 1, 1);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 6));
  glUniform1i(glGetUniformLocation(meshProgram_, "emissive"), 0);
  glBindVertexArray(0);
}

void GlRenderer::drawScene(const DrawList& list) {
  const Mat4& vp = list.camera.viewProjection;
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The lights that are on, nearest to the eye first.
  struct Lamp {
    Vec3 at;
    float range;
    float light[4];  // rgb * intensity
    float intensity;
    Color color;
  };
  std::vector<Lamp> lamps;
  for (const DrawLight& l : list.lights) {
    float k = l.intensity;
    lamps.push_back(
        {l.position, l.range, {l.color.r * k, l.color.g * k, l.color.b * k, 1}, l.intensity, l.color});
  }

  // Every lamp that is on is also seen as a small bright ball.
  const MeshProgram& plain = meshPrograms_[0];
  glUseProgram(plain.id);
  glUniform1i(plain.emissive, 1);
  glBindVertexArray(sphere_.vao);
  for (const Lamp& l : lamps) {
    float r = 0.24f * std::clamp(l.intensity, 0.5f, 2.0f);
    Mat4 mdl = {r, 0, 0, 0, 0, r, 0, 0, 0, 0, r, 0, l.at.x, l.at.y, l.at.z, 1};
    Mat4 mvp = vp * mdl;
    Color lc = l.color;
    glUniformMatrix4fv(plain.mvp, 1, GL_FALSE, mvp.data());
    glUniformMatrix4fv(plain.model, 1, GL_FALSE, mdl.data());
    glUniform4f(plain.color, lc.r, lc.g, lc.b, 1);
    glDrawArrays(GL_TRIANGLES, 0, sphere_.count);
  }
  glUniform1i(plain.emissive, 0);
  const Vec3 eye = list.camera.eye;
  const bool shadows = shadow_->on() && list.sun.shadows;
  if (shadows) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    glActiveTexture(GL_TEXTURE0);
  }
  for (const MeshProgram& p : meshPrograms_) {
    glUseProgram(p.id);
    glUniform1i(p.emissive, 0);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform1i(p.shadows, shadows ? 1 : 0);
    glUniform3f(p.sunDir, list.sun.towards.x, list.sun.towards.y, list.sun.towards.z);
    glUniform1i(p.fog, detail_ == GlDetail::Low ? 0 : 1);
    glUniformMatrix4fv(p.shadowVp, 1, GL_FALSE, shadow_->lightViewProjection().data());
  }

  const MeshProgram* current = nullptr;
  bool culling = false;
  glFrontFace(GL_CW);  // the scenes are left-handed
  float pos[4 * kMaxLights], col[4 * kMaxLights];
  auto drawItem = [&](const DrawItem& item) {
    // A few pixels across, a round shape shows no more of its facets than a coarse mesh has; the
    // software rasteriser pays for every vertex.
    const bool coarse = detail_ == GlDetail::Low || item.pixels < kCoarsePixels;
    const Mesh* m = nullptr;
    switch (item.mesh) {
      case MeshShape::Box:
        m = &box_;
        break;
      case MeshShape::Cylinder:
        m = coarse ? &coarseCylinder_ : &cylinder_;
        break;
      case MeshShape::Sphere:
        m = coarse ? &coarseSphere_ : &sphere_;
        break;
      case MeshShape::Capsule:
        m = &capsule(item.size, coarse);
        break;
      case MeshShape::None:
        break;
    }
    if (!m) return;
    const Mat4& mdl = item.world;
    Mat4 mvp = vp * mdl;
    Color col4 = item.material.color;
    const std::shared_ptr<Texture>* skin =
        drawable(item.material.mainTexture) ? &item.material.mainTexture : nullptr;
    // Only the lights whose range reaches the shape's box; the rest add nothing.
    int count = 0;
    for (size_t li : item.lights) {
      if (count == kMaxLights) break;
      const Lamp& l = lamps[li];
      const float p[4] = {l.at.x, l.at.y, l.at.z, l.range};
      std::copy(p, p + 4, pos + count * 4);
      std::copy(l.light, l.light + 4, col + count * 4);
      ++count;
    }
    const MeshProgram& prog = meshPrograms_[static_cast<size_t>(count + (skin ? kMaxLights + 1 : 0))];
    if (skin) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture(*skin));
    }
    if (&prog != current) {
      glUseProgram(prog.id);
      current = &prog;
    }
    if (count > 0) {
      glUniform4fv(prog.lightPos, count, pos);
      glUniform4fv(prog.lightColor, count, col);
    }
    glUniformMatrix4fv(prog.mvp, 1, GL_FALSE, mvp.data());
    glUniformMatrix4fv(prog.model, 1, GL_FALSE, mdl.data());
    glUniform4f(prog.color, col4.r, col4.g, col4.b, col4.a);
    glUniform1i(prog.surface, static_cast<int>(item.material.surface));
    glUniform4fv(prog.pattern, 1, item.material.pattern.data());
    // Boxes, most of the city, are closed and wound alike: their far faces need no shading.
    // A mirrored transform turns the winding over; such a box is drawn whole.
    float det = mdl[0] * (mdl[5] * mdl[10] - mdl[6] * mdl[9]) -
                mdl[4] * (mdl[1] * mdl[10] - mdl[2] * mdl[9]) + mdl[8] * (mdl[1] * mdl[6] - mdl[2] * mdl[5]);
    bool cull = m == &box_ && det > 0;
    if (cull != culling) {
      cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      culling = cull;
    }
    glBindVertexArray(m->vao);
    glDrawArrays(GL_TRIANGLES, 0, m->count);
  };
  // Solid things first; then what is see-through (fading smoke), farthest first, blended over
  // them without hiding what lies behind it.
  std::vector<std::pair<float, const DrawItem*>> clear;
  for (const DrawItem& item : list.items) {
    if (item.occluded || item.material.color.a <= 0) continue;
    if (item.material.color.a < 1) {
      Vec3 at{item.world[12], item.world[13], item.world[14]};
      clear.emplace_back((at - eye).length(), &item);
      continue;
    }
    drawItem(item);
  }
  if (!clear.empty()) {
    std::sort(clear.begin(), clear.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& [distance, item] : clear) drawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// A texture whose pixels are all there; anything else is drawn in the material's colour alone.
bool GlRenderer::drawable(const std::shared_ptr<Texture>& t) {
  return t && t->width > 0 && t->height > 0 &&
         t->rgba.size() >= static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4;
}

void GlRenderer::quad(float x, float y, float w, float h, Color c) {
  const float p[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
  for (auto& v : p) uiVerts_.insert(uiVerts_.end(), {v[0], v[1], c.r, c.g, c.b, c.a});
}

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
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return w;
}

// The fallback without a CJK font: ASCII through the easy font, any other character a box.
void GlRenderer::text(const std::string& s, float x, float y, float scale, Color c) {
  static std::vector<char> buf(64 * 270);
  for (size_t i = 0; i < s.size();) {
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch < 0x80) {
      char one[2] = {static_cast<char>(ch), 0};
      int quads = stb_easy_font_print(0, 0, one, nullptr, buf.data(), static_cast<int>(buf.size()));
      for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(buf.data() + q * 64);  // 4 vertices of x, y, z, rgba
        float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
        quad(x + x0 * scale, y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale, c);
      }
      x += static_cast<float>(stb_easy_font_width(one)) * scale;
      ++i;
    } else {
      quad(x + scale, y, 6 * scale, 7 * scale, c);
      x += 8 * scale;
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
}

void GlRenderer::flushText(float width, float height) {
  if (text_) text_->flush(static_cast<int>(width), static_cast<int>(height));
}

unsigned GlRenderer::texture(const std::shared_ptr<Texture>& t) {
  auto it = textures_.find(t.get());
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
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(spriteProgram_);
  glUniform2f(glGetUniformLocation(spriteProgram_, "screen"), width, height);
  glUniform4f(glGetUniformLocation(spriteProgram_, "tint"), tint.r, tint.g, tint.b, tint.a);
  glUniform1i(glGetUniformLocation(spriteProgram_, "tex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture(sp.texture));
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

void GlRenderer::label(const UiItem& it, Color c) {
  if (it.text.empty()) return;
  if (text_) {
    float x = it.rect.x + 4;
    if (it.centred) x = it.rect.x + (it.rect.w - text_->width(it.text, it.textSize)) / 2;
    float lines = static_cast<float>(1 + std::count(it.text.begin(), it.text.end(), '\n'));
    float y = it.rect.y + (it.rect.h - text_->lineHeight(it.textSize) * lines) / 2;
    text_->add(it.text, x, y, it.textSize, c);
    return;
  }
  float scale = it.textSize / 10.0f;  // the built-in face is about 10 pixels high
  float x = it.rect.x + 4, y = it.rect.y + (it.rect.h - it.textSize) / 2;
  if (it.centred) x = it.rect.x + (it.rect.w - textWidth(it.text) * scale) / 2;
  text(it.text, x, y, scale, c);
}

void GlRenderer::tri(float x0, float y0, float x1, float y1, float x2, float y2, Color c) {
  const float p[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
  for (auto& v : p) uiVerts_.insert(uiVerts_.end(), {v[0], v[1], c.r, c.g, c.b, c.a});
}

void GlRenderer::disc(float cx, float cy, float r, Color c) {
  constexpr int kSeg = 24;
  for (int i = 0; i < kSeg; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / kSeg, a1 = 6.2831853f * static_cast<float>(i + 1) / kSeg;
    tri(cx, cy, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1),
        c);
  }
}

void GlRenderer::flushQuads(float width, float height) {
  if (uiVerts_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform2f(glGetUniformLocation(uiProgram_, "screen"), width, height);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)), uiVerts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVerts_.size() / 6));
  glBindVertexArray(0);
  uiVerts_.clear();
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) const {
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom to top.
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(px.begin() + static_cast<long>(static_cast<size_t>(y) * row),
                     px.begin() + static_cast<long>(static_cast<size_t>(y + 1) * row),
                     px.begin() + static_cast<long>(static_cast<size_t>(height - 1 - y) * row));
  }
  return px;
}

bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace pm
