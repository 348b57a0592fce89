// The UI's shapes as coloured triangles, without GL: rectangles, discs, rounded rectangles and the
// bands around them, soft shadows, arcs, thick lines and the glyphs drawn in code. Screen pixels,
// origin at the top left, y down; angles in radians, clockwise on the screen. A back end uploads
// `verts` as they are.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_layout.h"

namespace pm {

// A colour written as 0xRRGGBB, as the palette is; and a colour with its alpha scaled.
constexpr Color uiColor(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}
constexpr Color uiFaded(Color c, float k) {
  return {c.r, c.g, c.b, c.a * k};
}

class UiShapes {
 public:
  static constexpr size_t kFloatsPerVertex = 6;  // x, y, r, g, b, a
  std::vector<float> verts;

  size_t vertexCount() const { return verts.size() / kFloatsPerVertex; }

  void tri(float x0, float y0, float x1, float y1, float x2, float y2, Color c);
  void quad(float x, float y, float w, float h, Color c);
  void disc(float cx, float cy, float r, Color c);
  // Corners rounded by `radius`, clamped to half the shorter side. Nothing for an empty rectangle.
  void roundRect(UiRect r, float radius, Color c);
  // The band `width` wide around a rounded rectangle, outside it.
  void roundRing(UiRect inner, float radius, float width, Color c);
  // A soft dark shadow `spread` wide, a little below the shape.
  void shadow(UiRect r, float radius, float spread);
  // A band `thick` wide along the circle of radius r from angle a0 to a1.
  void arc(float cx, float cy, float r, float thick, float a0, float a1, Color c);
  void line(float x0, float y0, float x1, float y1, float width, Color c);
  // A glyph in the square centred in `r`; `lit` is a switch's state (1 on, 0 off, -1 none).
  void icon(UiIcon kind, UiRect r, Color c, int lit);
  // Turns the vertices from the `from`th on about (cx, cy), clockwise on the screen.
  void turn(size_t from, float cx, float cy, float degrees);
};

}  // namespace pm
