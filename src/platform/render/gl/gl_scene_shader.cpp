/*
 * Builds the GLSL program that shades one kind of 3D item, from shared source text cut down by
 * preprocessor switches. The vertex stage places each instance by its own model matrix and hands
 * on world position, normal and colour. The fragment stage scales the sun by the shadow map, adds
 * sky light and lamps, paints the facade or street pattern from the world position, multiplies
 * colour by light and mixes in fog last, so the horizon's colour is not darkened by shading. Glow
 * skips all of that and writes the instance colour. The switches must be the same in both stages,
 * or their outputs and inputs no longer pair up.
 */
#include "platform/render/gl/gl_scene_shader.h"

#include <GLES3/gl3.h>

#include <string>

#include "platform/render/gl/gl_program.h"

namespace pm {

namespace {

// The light both stages use: a late-afternoon sun at 45 degrees, sky light from above, warm bounce
// from the street.
const char* kLight = R"(
const vec3 kSun = vec3(1.0, 0.945, 0.863);
const vec3 kSky = vec3(0.616, 0.718, 0.851);
const vec3 kBounce = vec3(0.42, 0.384, 0.333);
const vec3 kHorizon = vec3(0.847, 0.914, 0.969);
vec3 skyAndBounce(vec3 unitNormal) { return mix(kBounce, kSky, 0.5 + 0.5 * unitNormal.y) * 0.55; }
)";

// Each variant passes on only what its fragments read: the rasteriser sets up and interpolates
// every output of every triangle. Flat faces take their normal and light from one vertex.
const char* kSceneVs = R"(
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 instanceColor;
layout(location = 8) in vec4 instancePattern;
uniform mat4 viewProj;
uniform mat4 shadowVp;
uniform vec3 eye;
uniform vec3 ahead;  // the camera's forward axis
flat out vec4 color;
#if FLAT
uniform vec3 sunDir;
flat out vec3 n;
flat out vec4 faceLight;  // rgb: sky and bounce; a: the sun's cosine
#elif SURFACE != 3
out vec3 n;
#endif
#if SURFACE != 3
out vec4 world;  // w: the fog's distance, the depth along the view (linear in the position, so exact per vertex)
#endif
#if TEXTURED
out vec2 t;
#endif
#if SHADOWS
out vec3 shadowPos;
#endif
#if SURFACE == 1 || SURFACE == 2
flat out vec4 pattern;
#endif
void main() {
  vec4 w = model * vec4(pos, 1.0);
  color = instanceColor;
#if FLAT
  n = normalize(mat3(model) * normal);
  faceLight = vec4(skyAndBounce(n), max(dot(n, sunDir), 0.0));
#elif SURFACE != 3
  n = mat3(model) * normal;
#endif
#if SURFACE != 3
  world = vec4(w.xyz, dot(w.xyz - eye, ahead));
#endif
#if TEXTURED
  t = uv;
#endif
#if SHADOWS
  // The sun's view is orthographic: no division, and exact when interpolated. A little bias
  // against acne on faces that turn away from the sun.
  shadowPos = (shadowVp * w).xyz * 0.5 + 0.5;
  shadowPos.z -= 0.0006;
#endif
#if SURFACE == 1 || SURFACE == 2
  pattern = instancePattern;
#endif
  gl_Position = viewProj * w;
})";

// Sun shading plus the point lights that reach the shape (siren, brake and head lights): a loop of
// fixed length, none at all without lights.
const char* kSceneFs = R"(
flat in vec4 color;
#if FLAT
flat in vec3 n;
flat in vec4 faceLight;
#elif SURFACE != 3
in vec3 n;
#endif
#if SURFACE != 3
in vec4 world;
#endif
#if SURFACE == 1 || SURFACE == 2
flat in vec4 pattern;
#endif
uniform vec3 sunDir;
out vec4 frag;
#if SHADOWS
in vec3 shadowPos;
uniform highp sampler2DShadow shadowMap;
uniform float shadowsOff;  // 1 in a frame without the sun's map
#endif
#if TEXTURED
in vec2 t;
uniform sampler2D tex;
#endif
#if LIGHTS > 0
uniform vec4 lightPos[LIGHTS];   // xyz, range
uniform vec4 lightColor[LIGHTS]; // rgb * intensity
#endif

#if SHADOWS
// How much sun reaches this point: one comparison, which the linear filter makes a 2x2 share of
// the map's texels (cheap on a 16-bit map), so the edges are soft over a texel and hold still
// while the camera moves. Towards the map's edge it fades to all sun, so the shadows end softly;
// past the edge it is all sun. No branches: a software rasteriser runs both sides of one anyway.
// Past the far plane the reference clamps to 1, which only the cleared depth passes.
float sunlight() {
  vec2 d = abs(shadowPos.xy - 0.5);
  float edge = max(clamp((max(d.x, d.y) - 0.38) * 8.333, 0.0, 1.0), shadowsOff);
  return mix(textureLod(shadowMap, shadowPos, 0.0), 1.0, edge);
}
#endif

#if SURFACE == 1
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
#endif

#if SURFACE == 2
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
#endif

void main() {
#if SURFACE == 3
  frag = color;  // lit from within: as it is, no shading or fog
#else
#if FLAT
  vec3 nn = n;
  float sun = faceLight.a;
  vec3 ambient = faceLight.rgb;
#else
  vec3 nn = normalize(n);
  float sun = max(dot(nn, sunDir), 0.0);
  vec3 ambient = skyAndBounce(nn);
#endif
#if SHADOWS
  sun *= sunlight();
#endif
  vec3 lit = kSun * sun * 0.8 + ambient;
  // A soft vertical gradient over each facet: darker towards the street.
  lit *= 0.9 + 0.1 * clamp(world.y / 6.0, 0.0, 1.0);
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 d = lightPos[i].xyz - world.xyz;
    float dd = dot(d, d), range = lightPos[i].w;
    // Past a lamp's reach it adds nothing (a software rasteriser still runs the loop for every pixel).
    if (dd >= range * range) continue;
    float dist = sqrt(dd);
    float k = 1.0 - dist / range;
    lit += lightColor[i].rgb * k * k * (0.4 + 0.6 * max(dot(nn, d) / (dist + 0.0001), 0.0));
  }
#endif
#if TEXTURED
  vec4 surfaceColor = color * texture(tex, t);
#else
  vec4 surfaceColor = color;
#endif
  vec3 rgb = surfaceColor.rgb;
#if SURFACE == 1
  rgb = facade(rgb, nn);
#elif SURFACE == 2
  rgb = street(rgb, nn);
#endif
#if FOG
  // Linear fog towards the horizon, so the city fades instead of ending.
  float fog = clamp((world.w - 120.0) / 180.0, 0.0, 1.0);
  rgb = mix(rgb * lit, kHorizon, fog);
#else
  rgb *= lit;
#endif
  frag = vec4(rgb, surfaceColor.a);
#endif
})";

}  // namespace

// Turns the variant into defines, compiles both stages with them, then looks up the uniforms and
// fixes the texture units. Every call compiles afresh, so the result is worth keeping. The
// returned struct has no destructor: whoever holds it owns the GL program behind its id.
GlSceneProgram buildSceneProgram(const GlSceneVariant& v) {
  // With SHADOWS left on, a glow would still interpolate shadowPos for every pixel though its
  // fragments never read it.
  const bool shadows = v.shadows && v.surface != Surface::Glow;  // a glow is lit from within
  // The shader tests FLAT before it looks at SURFACE, so a flat glow would otherwise carry a
  // normal and a face light that nothing uses.
  const bool flat = v.flatFaces && v.surface != Surface::Glow;
  // The #version line has to come first in a GLSL ES 3.00 source, so the defines start with it.
  // SURFACE is the enum's number, and the shader compares it with 1 for facade, 2 for street and 3
  // for glow: reordering Surface means changing those tests too. LIGHTS sizes the lamp arrays and
  // the loop, and at 0 the arrays are not declared at all, since GLSL has no empty arrays.
  std::string defines = "#version 300 es\n#define SURFACE " + std::to_string(static_cast<int>(v.surface)) +
                        "\n#define LIGHTS " + std::to_string(v.lights) + "\n#define TEXTURED " +
                        std::to_string(v.textured ? 1 : 0) + "\n#define SHADOWS " +
                        std::to_string(shadows ? 1 : 0) + "\n#define FOG " + std::to_string(v.fog ? 1 : 0) +
                        "\n#define FLAT " + std::to_string(flat ? 1 : 0) + "\n";
  // Fragment shaders have no default float precision, so it is set before kLight, the first text
  // to use floats. It must be highp: both stages of a flat variant declare sunDir, and a uniform
  // they share needs the same precision, which is highp by default in the vertex stage.
  std::string vs = defines + kLight + kSceneVs, fs = defines + "precision highp float;\n" + kLight + kSceneFs;
  GlSceneProgram p;
  // A failed build throws from here, before any uniform is looked up.
  p.id = buildGlProgram(vs.c_str(), fs.c_str(), "scene");
  // A uniform the variant does not use gives -1, and GL silently ignores uploads to -1, so the
  // same upload code can serve every variant.
  p.viewProj = glGetUniformLocation(p.id, "viewProj");
  p.eye = glGetUniformLocation(p.id, "eye");
  // With eye this gives the depth along the view that the fog reads: none up to 120, half at 210,
  // full from 300.
  p.ahead = glGetUniformLocation(p.id, "ahead");
  // Must be a unit vector pointing towards the sun, because its dot product with the normal is
  // taken as the cosine.
  p.sunDir = glGetUniformLocation(p.id, "sunDir");
  p.shadowVp = glGetUniformLocation(p.id, "shadowVp");
  // At 1 it forces the fade in sunlight() to full sun, whatever the map holds.
  p.shadowsOff = glGetUniformLocation(p.id, "shadowsOff");
  // The location of the array's first element, from which all LIGHTS entries can be uploaded at
  // once. The loop reads every entry, so spare ones need a range of 0, which adds nothing. At half
  // its range a lamp gives 0.5 * 0.5, a quarter of its colour, to a face turned to it.
  p.lightPos = glGetUniformLocation(p.id, "lightPos");
  p.lightColor = glGetUniformLocation(p.id, "lightColor");
  // glUniform1i writes to the program in use, so this comes before the sampler settings. The
  // program is still in use on return.
  glUseProgram(p.id);
  // Sampler units are stored in the program, so setting them once here is enough.
  glUniform1i(glGetUniformLocation(p.id, "tex"), 0);
  // Both samplers start at unit 0, and GL refuses a draw where two sampler types share a unit. The
  // depth texture therefore has to be bound to unit 1.
  glUniform1i(glGetUniformLocation(p.id, "shadowMap"), 1);
  return p;
}

}  // namespace pm
