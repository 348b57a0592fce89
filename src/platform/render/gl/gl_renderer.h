// Submits a frame's draw list with OpenGL ES 3.0: the sun's shadow map, every 3D item as its shape
// (box, cylinder, sphere, capsule) in its material, run by run as instanced draws (draw_batches.h),
// seen from the list's camera, the sky behind them, then the UI on top. What is drawn is decided in
// buildDrawList; this only draws it. Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/render/draw_batches.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_scene_shader.h"
#include "platform/render/gl/gl_text.h"
#include "platform/render/texture.h"
#include "platform/render/ui_mesh.h"

namespace pm {

class GlShadowMap;
class GlMeshes;

// High: sun shadows and fog. Low, for slow machines: neither, and round shapes always coarse.
enum class GlDetail { High, Low };

class GlRenderer {
 public:
  // Labels use a CJK font found from `fontSetting` (a file; empty: PATROLMECH_FONT or the usual
  // system places). Without one they fall back to a built-in ASCII face, and fontError() says
  // what to install.
  explicit GlRenderer(std::string_view fontSetting = {}, GlDetail detail = GlDetail::High);
  ~GlRenderer();
  const std::string& fontError() const { return fontError_; }
  // From the next frame on; the shadow map is made or dropped with it.
  void setDetail(GlDetail detail);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws one frame into the current framebuffer, of the list's size. It returns once the frame is
  // handed to the driver, which may still be drawing it (a read or a swap waits for it).
  void draw(const DrawList& list);
  // The part of the screen's resolution the 3D scene is drawn at, kMinRenderScale to 1 (a value
  // outside is clamped, one that is not a number is 1); the UI is always drawn at full resolution.
  void setRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  static constexpr float kMinRenderScale = 0.5f;
  // The framebuffer as RGBA8, rows top to bottom.
  std::vector<uint8_t> readPixels(int width, int height) const;
  // The instanced draws of the last frame's scene (its runs), the lamps' and the sky's not counted.
  size_t sceneDrawCalls() const { return lastDrawCalls_; }
  // The vertices the last frame's scene and shadow passes sent through the vertex shader.
  size_t sceneVertices() const { return lastVertices_; }
  size_t shadowVertices() const { return lastShadowVertices_; }
  // How long the last frame's scene waited for the sun's map, milliseconds.
  double shadowWaitMs() const;

 private:
  const GlSceneProgram& sceneProgram(Surface surface, int lights, bool textured, bool flatFaces);
  int scaledSide(int side) const;
  void bindSceneTarget(int width, int height);
  void upscaleScene(const DrawList& list);
  void frameViewport(const DrawList& list);
  void drawSky(const DrawList& list);
  void drawScene(const DrawList& list, const std::vector<DrawBatch>& batches);
  void drawDebugLines(const DrawList& list);
  void drawUi(const std::vector<UiItem>& ui, float width, float height);
  // The UI (gl_ui.cpp): its mesh's triangles, labels and pictures in their steps' order.
  void drawTriangles(const float* verts, size_t vertices, float width, float height);
  void label(const UiLabel& label);
  // The built-in face, without a CJK font: its glyphs' quads wait in uiVerts_ for flushText.
  void quad(float x, float y, float w, float h, Color c);
  void text(const std::string& s, float x, float y, float scale, Color c);
  float textWidth(const std::string& s) const;
  static bool drawable(const std::shared_ptr<Texture>& texture);
  void flushText(float width, float height);
  unsigned texture(const std::shared_ptr<Texture>& t);
  void sprite(const Sprite& sp, UiRect r, Color tint, float width, float height);
  void texturedQuad(const float (&v)[24], unsigned tex, Color tint, float width, float height);

  // 12 cm texels over the sun's 90 m square. Every pixel samples the map, and a software sampler
  // slows with its size in memory: 1024 texels over 120 m cost about 6 % more a frame.
  static constexpr int kShadowMapSize = 768;
  GlDetail detail_;
  float renderScale_ = 1;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // the scaled scene's target
  int sceneTargetW_ = 0, sceneTargetH_ = 0;
  std::unique_ptr<GlShadowMap> shadow_;
  std::unique_ptr<GlText> text_;
  std::string fontError_;
  std::unique_ptr<GlMeshes> meshes_;
  std::map<int, GlSceneProgram> scenePrograms_;  // built on first use, by variant
  unsigned uiProgram_ = 0, spriteProgram_ = 0, skyProgram_ = 0, lineProgram_ = 0;
  unsigned instanceVbo_ = 0;  // this frame's instances, run after run
  size_t lastDrawCalls_ = 0, lastVertices_ = 0, lastShadowVertices_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  struct GlTexture {
    std::weak_ptr<Texture> texture;  // the address is only trusted while this texture lives
    unsigned id = 0;
  };
  std::unordered_map<const Texture*, GlTexture> textures_;
  std::vector<float> uiVerts_;  // the built-in face's quads: x, y, r, g, b, a per vertex
};

// Writes RGBA8 pixels (rows top to bottom) as a PNG. False when the file cannot be written.
bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace pm
