// UI text in a real font with OpenGL ES 3.0: strings are queued with add() and drawn together by
// flush(), from one atlas texture that follows the FontAtlas. Needs a current GL ES 3.0 context for
// its whole life.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font/font_atlas.h"

namespace pm {

class GlText {
 public:
  explicit GlText(FontAtlas atlas);
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  // Finds a CJK font (fontSetting first; see findCjkFont) and loads it at pixelHeight. Null, with
  // *error saying what to install or fix, when there is none.
  static std::unique_ptr<GlText> open(std::string_view fontSetting, float pixelHeight, std::string* error);

  // Queues a string with its top-left at (x, y) pixels, origin at the top left of the screen.
  void add(std::string_view utf8, float x, float y, float pixelHeight, Color c);
  float width(std::string_view utf8, float pixelHeight) const;
  float lineHeight(float pixelHeight) const;
  // Draws everything queued since the last flush over the current framebuffer, blended, without
  // depth test, and empties the queue. Leaves its program, texture and blending bound.
  void flush(int screenW, int screenH);

  FontAtlas& atlas() { return atlas_; }

 private:
  struct Item {
    std::string text;
    float x, y, pixelHeight;
    Color color;
  };
  void build(std::vector<float>& verts);
  void upload();

  FontAtlas atlas_;
  std::vector<Item> queue_;
  std::vector<float> verts_;  // x, y, u, v, r, g, b, a per vertex, two triangles per glyph
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  int screenLoc_ = -1, atlasLoc_ = -1;
  bool allocated_ = false;  // texture storage exists
};

}  // namespace pm
