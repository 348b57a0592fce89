// The UI's shapes as triangles; see ui_shapes.h.
#include "platform/render/ui_shapes.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// Appends three corners in the order given, with one colour for all of them. Discs, rounded
// corners, arcs and lines all come down to this call, so their vertices land in `verts` in drawing
// order.
void UiShapes::tri(float x0, float y0, float x1, float y1, float x2, float y2, Color c) {
  const float p[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
  // Six floats go in per vertex, in the order x, y, r, g, b, a. `vertexCount` and `turn` step
  // through `verts` by `kFloatsPerVertex`, so a change to this layout has to be made here, in
  // `quad` and in that constant together.
  for (auto& v : p) verts.insert(verts.end(), {v[0], v[1], c.r, c.g, c.b, c.a});
}

void UiShapes::quad(float x, float y, float w, float h, Color c) {
  // Written as a negated test so that a NaN size is turned away too, which `w <= 0` would let
  // through.
  if (!(w > 0 && h > 0)) return;  // a rounded rectangle's straight parts may be empty
  // Two triangles that share the diagonal from the top left to the bottom right corner.
  const float p[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
  for (auto& v : p) verts.insert(verts.end(), {v[0], v[1], c.r, c.g, c.b, c.a});
}

// A fan of 24 triangles around the centre, 15 degrees apiece, so 72 vertices whatever the radius.
// The rim's corners lie on the circle and the straight edges between them just inside it.
void UiShapes::disc(float cx, float cy, float r, Color c) {
  if (!(r > 0)) return;
  constexpr int kSeg = 24;
  for (int i = 0; i < kSeg; ++i) {
    // One step's end angle and the next step's start angle come from the same expression, so
    // neighbouring triangles meet without a crack.
    float a0 = 6.2831853f * static_cast<float>(i) / kSeg, a1 = 6.2831853f * static_cast<float>(i + 1) / kSeg;
    tri(cx, cy, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1),
        c);
  }
}

// Rotates points in place and leaves their colours alone. `from` counts vertices, not floats: take
// `vertexCount()` before drawing a shape, draw it, then pass that number to turn just that shape.
// With y pointing down, 90 degrees about the origin takes (1, 0) to (0, 1), which is clockwise on
// the screen.
void UiShapes::turn(size_t from, float cx, float cy, float degrees) {
  const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (size_t i = from * kFloatsPerVertex; i + 1 < verts.size(); i += kFloatsPerVertex) {
    // Both offsets are read before either coordinate is written, since each new coordinate needs
    // both old ones.
    const float x = verts[i] - cx, y = verts[i + 1] - cy;
    verts[i] = cx + x * c - y * s;
    verts[i + 1] = cy + x * s + y * c;
  }
}

void UiShapes::roundRect(UiRect r, float radius, Color c) {
  if (!(r.w > 0 && r.h > 0)) return;
  // The clamp keeps opposite corners from overlapping: a 100 by 40 rectangle asked for a radius of
  // 30 gets 20. An infinite or NaN radius becomes 0, that is, square corners.
  radius = std::isfinite(radius) ? std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2) : 0.0f;
  // A full-height middle and two side strips between the corners. They touch but do not overlap,
  // so a translucent colour is blended once per pixel. In the 100 by 40 case the middle is 60 wide
  // and the strips have no height, which `quad` skips.
  quad(r.x + radius, r.y, r.w - 2 * radius, r.h, c);
  quad(r.x, r.y + radius, radius, r.h - 2 * radius, c);
  quad(r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius, c);
  if (radius <= 0) return;
  constexpr int kSeg = 6;
  // Corner centres run top left, top right, bottom right, bottom left. That order must match the
  // start angles below: k = 0 starts at pi, pointing left, and sweeps a quarter turn through up.
  const float cx[4] = {r.x + radius, r.x + r.w - radius, r.x + r.w - radius, r.x + radius};
  const float cy[4] = {r.y + radius, r.y + radius, r.y + r.h - radius, r.y + r.h - radius};
  for (int k = 0; k < 4; ++k) {
    float start = kPi + static_cast<float>(k) * kPi / 2;
    for (int i = 0; i < kSeg; ++i) {
      float a0 = start + kPi / 2 * static_cast<float>(i) / kSeg,
            a1 = start + kPi / 2 * static_cast<float>(i + 1) / kSeg;
      tri(cx[k], cy[k], cx[k] + radius * std::cos(a0), cy[k] + radius * std::sin(a0),
          cx[k] + radius * std::cos(a1), cy[k] + radius * std::sin(a1), c);
    }
  }
}

// The band `width` wide around a rounded rectangle: the rectangle grown by `width` on every side,
// its corners by as much, less the rectangle itself.
void UiShapes::roundRing(UiRect r, float radius, float width, Color c) {
  if (!(r.w > 0 && r.h > 0 && width > 0)) return;
  // The same clamp as in `roundRect`, so that a fill and a ring given the same rectangle and
  // radius meet exactly along the edge.
  radius = std::isfinite(radius) ? std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2) : 0.0f;
  const float d = width;
  // The straight parts lie wholly outside the rectangle: above, below, left and right. They stop
  // where the corners begin.
  quad(r.x + radius, r.y - d, r.w - 2 * radius, d, c);
  quad(r.x + radius, r.y + r.h, r.w - 2 * radius, d, c);
  quad(r.x - d, r.y + radius, d, r.h - 2 * radius, c);
  quad(r.x + r.w, r.y + radius, d, r.h - 2 * radius, c);
  constexpr int kSeg = 6;
  const float cx[4] = {r.x + radius, r.x + r.w - radius, r.x + r.w - radius, r.x + radius};
  const float cy[4] = {r.y + radius, r.y + radius, r.y + r.h - radius, r.y + r.h - radius};
  const float outer = radius + d;
  for (int k = 0; k < 4; ++k) {
    float start = kPi + static_cast<float>(k) * kPi / 2;
    for (int i = 0; i < kSeg; ++i) {
      float a0 = start + kPi / 2 * static_cast<float>(i) / kSeg,
            a1 = start + kPi / 2 * static_cast<float>(i + 1) / kSeg;
      float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
      // Every step of a corner is a four-sided piece between the inner and outer radius, cut into
      // two triangles.
      tri(cx[k] + radius * c0, cy[k] + radius * s0, cx[k] + outer * c0, cy[k] + outer * s0,
          cx[k] + outer * c1, cy[k] + outer * s1, c);
      // With square corners the inner edge shrinks to one point, so the second triangle would have
      // no area.
      if (radius > 0) {
        tri(cx[k] + radius * c0, cy[k] + radius * s0, cx[k] + outer * c1, cy[k] + outer * s1,
            cx[k] + radius * c1, cy[k] + radius * s1, c);
      }
    }
  }
}

// Three widening, fainter layers under the shape: soft enough, and no blur pass. Each pixel is
// blended once, with what the layers over it add up to, as a fill and two bands around it.
void UiShapes::shadow(UiRect r, float radius, float spread) {
  // Overlaps are worked out ahead: three layers of 0.10 add up to 1 - 0.9 * 0.9 * 0.9 = 0.271 in
  // the middle, two to 0.19 in the first band, and one leaves 0.10 in the outer band.
  constexpr float kLayer = 0.10f;  // each layer's own darkness
  const float step = spread / 3;
  // With a spread of 12, step is 4: the fill grows by 2 on each side and moves down by 7.2. The
  // two bands add 2 each, so the shadow reaches 6 past the shape's own size on each side.
  UiRect inner{r.x - step / 2, r.y - step / 2 + spread * 0.6f, r.w + step, r.h + step};
  const float innerRadius = radius + step / 2;
  roundRect(inner, innerRadius, {0, 0, 0, 1 - (1 - kLayer) * (1 - kLayer) * (1 - kLayer)});
  roundRing(inner, innerRadius, step / 2, {0, 0, 0, 1 - (1 - kLayer) * (1 - kLayer)});
  // This is the first band's outer edge, with the radius grown by the same step / 2, so the second
  // band starts just where the first ends.
  UiRect middle{inner.x - step / 2, inner.y - step / 2, inner.w + step, inner.h + step};
  roundRing(middle, innerRadius + step / 2, step / 2, {0, 0, 0, kLayer});
}

void UiShapes::arc(float cx, float cy, float r, float thick, float a0, float a1, Color c) {
  // An infinite or NaN sweep is turned away here because it could not be turned into a segment
  // count below.
  if (!(r > 0 && thick > 0) || !std::isfinite(a1 - a0)) return;
  // One segment per sixteenth of a half turn: a full circle gets 32, and a sweep of 0.6 radians,
  // which would get 3, is raised to 4. The sweep is capped before the cast because a float too
  // large for an int has no defined conversion.
  int seg = std::clamp(static_cast<int>(std::min(std::abs(a1 - a0), 8 * kPi) / (kPi / 16)), 4, 128);
  // A band as thick as the radius is a sector: its inner edge shrinks to the centre.
  float ri = std::max(0.0f, r - thick / 2), ro = r + thick / 2;
  for (int i = 0; i < seg; ++i) {
    float b0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(seg);
    float b1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(seg);
    float c0 = std::cos(b0), s0 = std::sin(b0), c1 = std::cos(b1), s1 = std::sin(b1);
    tri(cx + ri * c0, cy + ri * s0, cx + ro * c0, cy + ro * s0, cx + ro * c1, cy + ro * s1, c);
    // Near the centre both inner corners fall together, so one triangle per step is enough. The
    // limit is a share of the outer radius, so it holds at any size and absorbs rounding.
    if (ri > 1e-4f * ro)
      tri(cx + ri * c0, cy + ri * s0, cx + ro * c1, cy + ro * s1, cx + ri * c1, cy + ri * s1, c);
  }
}

void UiShapes::line(float x0, float y0, float x1, float y1, float width, Color c) {
  float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // A zero length would be divided by below, so a line whose ends coincide draws nothing, not even
  // a dot.
  if (!(len > 0 && width > 0)) return;
  // The line's normal, scaled to half the width. From (0, 0) to (10, 0) with width 2 it is (0, 1),
  // giving a band from y = -1 to y = 1 whose ends are cut square at the two points.
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  tri(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, c);
  tri(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, c);
}

// White glyphs in the square centred in `r`. Angles run clockwise from the right (y points down).
void UiShapes::icon(UiIcon kind, UiRect r, Color c, int lit) {
  // Glyphs are laid out in tenths of the square's side, `u`, from its centre. The stroke `t` is a
  // tenth of the side but at least 1.5 pixels, so small icons keep visible lines: a side of 10
  // gives 1.5, a side of 40 gives 4.
  float s = std::min(r.w, r.h), cx = r.x + r.w / 2, cy = r.y + r.h / 2, u = s / 10,
        t = std::max(1.5f, s * 0.1f);
  if (!(s > 0)) return;
  switch (kind) {
    case UiIcon::None:
      break;
    case UiIcon::Pause:
      roundRect({cx - 3 * u, cy - 3.5f * u, 2 * u, 7 * u}, u * 0.5f, c);
      roundRect({cx + u, cy - 3.5f * u, 2 * u, 7 * u}, u * 0.5f, c);
      break;
    case UiIcon::Play:
      tri(cx - 2.5f * u, cy - 3.5f * u, cx + 3.5f * u, cy, cx - 2.5f * u, cy + 3.5f * u, c);
      break;
    case UiIcon::Next:
      tri(cx - 3.5f * u, cy - 3.5f * u, cx + 2 * u, cy, cx - 3.5f * u, cy + 3.5f * u, c);
      quad(cx + 2 * u, cy - 3.5f * u, 1.5f * u, 7 * u, c);
      break;
    case UiIcon::Back:
      line(cx + 1.5f * u, cy - 3.5f * u, cx - 2 * u, cy, t, c);
      line(cx - 2 * u, cy, cx + 1.5f * u, cy + 3.5f * u, t, c);
      // Lines end square, so the two strokes leave a notch at the chevron's tip; a disc as wide as
      // the stroke rounds it.
      disc(cx - 2 * u, cy, t / 2, c);
      break;
    case UiIcon::Close:
      line(cx - 3 * u, cy - 3 * u, cx + 3 * u, cy + 3 * u, t, c);
      line(cx + 3 * u, cy - 3 * u, cx - 3 * u, cy + 3 * u, t, c);
      break;
    case UiIcon::Check:
      line(cx - 3.5f * u, cy, cx - u, cy + 2.5f * u, t, c);
      line(cx - u, cy + 2.5f * u, cx + 3.5f * u, cy - 2.5f * u, t, c);
      break;
    case UiIcon::Lights: {
      // A siren dome on its base; rays and a coloured lamp while it is on.
      Color lamp = lit == 1 ? uiColor(0xFF2D2D) : c;
      arc(cx, cy + u, 2.5f * u, 5 * u, kPi, 2 * kPi, lamp);
      quad(cx - 3.5f * u, cy + u, 7 * u, 1.6f * u, c);
      if (lit == 1) {
        for (float a : {-150.0f, -120.0f, -90.0f, -60.0f, -30.0f}) {
          float rad = a * kPi / 180;
          line(cx + 4.2f * u * std::cos(rad), cy + u + 4.2f * u * std::sin(rad),
               cx + 5.2f * u * std::cos(rad), cy + u + 5.2f * u * std::sin(rad), t * 0.7f, uiColor(0xFFE27A));
        }
      } else if (lit == 0) {
        // Off is shown by a stroke from the lower left to the upper right. A `lit` of -1 gets
        // neither this nor the lit look.
        line(cx - 4 * u, cy + 3 * u, cx + 4 * u, cy - 3.5f * u, t * 0.8f, c);
      }
      break;
    }
    case UiIcon::FormSwitch:
      // Two arrows swapping places: car to robot and back.
      line(cx - 3.5f * u, cy - 1.5f * u, cx + 2.5f * u, cy - 1.5f * u, t, c);
      tri(cx + 4 * u, cy - 1.5f * u, cx + 1.5f * u, cy - 3.5f * u, cx + 1.5f * u, cy + 0.5f * u, c);
      line(cx + 3.5f * u, cy + 2 * u, cx - 2.5f * u, cy + 2 * u, t, c);
      tri(cx - 4 * u, cy + 2 * u, cx - 1.5f * u, cy, cx - 1.5f * u, cy + 4 * u, c);
      break;
    case UiIcon::Gun:
      // A crosshair.
      arc(cx, cy, 3 * u, t * 0.8f, 0, 2 * kPi, c);
      for (int k = 0; k < 4; ++k) {
        float a = static_cast<float>(k) * kPi / 2, ca = std::cos(a), sa = std::sin(a);
        line(cx + 1.5f * u * ca, cy + 1.5f * u * sa, cx + 4.5f * u * ca, cy + 4.5f * u * sa, t * 0.8f, c);
      }
      disc(cx, cy, 0.6f * u, c);
      break;
    case UiIcon::Missile: {
      // A body leaning up to the right with its nose and fins.
      float dx = 0.7071f, dy = -0.7071f, nx = -dy, ny = dx;
      // Maps a point given along and across the body to the screen, so the missile can be laid out
      // as if it were straight. Positive `side` is to the lower right.
      auto p = [&](float along, float side, float& x, float& y) {
        x = cx + dx * along * u + nx * side * u, y = cy + dy * along * u + ny * side * u;
      };
      float ax, ay, bx, by, ex, ey, fx, fy;
      p(-3, 0, ax, ay), p(2, 0, bx, by);
      line(ax, ay, bx, by, 2.2f * u, c);
      // The nose's base is 1.1 to either side, half the body's width of 2.2, so the two meet
      // flush.
      p(4.2f, 0, ex, ey), p(2, 1.1f, fx, fy);
      float gx, gy;
      p(2, -1.1f, gx, gy);
      tri(ex, ey, fx, fy, gx, gy, c);
      p(-3, 2.2f, ex, ey), p(-1.2f, 1, fx, fy), p(-3.6f, 0, gx, gy);
      tri(ex, ey, fx, fy, gx, gy, c);
      // The second fin mirrors the first and reuses `gx`, `gy`, the tail point set for the first
      // fin, so the order of these lines matters.
      p(-3, -2.2f, ex, ey), p(-1.2f, -1, fx, fy);
      tri(ex, ey, fx, fy, gx, gy, c);
      break;
    }
    case UiIcon::ControlScheme:
    case UiIcon::Wheel:
      arc(cx, cy, 3.6f * u, t, 0, 2 * kPi, c);
      disc(cx, cy, 1.1f * u, c);
      line(cx - 3.6f * u, cy, cx + 3.6f * u, cy, t * 0.8f, c);
      line(cx, cy, cx, cy + 3.6f * u, t * 0.8f, c);
      break;
    case UiIcon::LeftRight:
      tri(cx - 4.5f * u, cy, cx - 1 * u, cy - 3 * u, cx - 1 * u, cy + 3 * u, c);
      tri(cx + 4.5f * u, cy, cx + 1 * u, cy - 3 * u, cx + 1 * u, cy + 3 * u, c);
      break;
    case UiIcon::Tilt: {
      // A phone turned a little, with an arc of its turn.
      float a = -0.35f, ca = std::cos(a), sa = std::sin(a), hw = 1.6f * u, hh = 3 * u;
      float px[4], py[4];
      const float ox[4] = {-hw, hw, hw, -hw}, oy[4] = {-hh, -hh, hh, hh};
      for (int i = 0; i < 4; ++i) px[i] = cx + ox[i] * ca - oy[i] * sa, py[i] = cy + ox[i] * sa + oy[i] * ca;
      // The remainder joins the last corner back to the first and closes the outline.
      for (int i = 0; i < 4; ++i) line(px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4], t * 0.8f, c);
      arc(cx, cy, 4.4f * u, t * 0.6f, -2.6f, -2.0f, c);
      arc(cx, cy, 4.4f * u, t * 0.6f, -1.1f, -0.5f, c);
      break;
    }
    case UiIcon::Restart:
      // Sweeps 324 degrees and leaves a gap of 36 at the top. The arrowhead sits on the starting
      // end, at -72 degrees, so its three points repeat that angle.
      arc(cx, cy, 3 * u, t, -kPi * 0.4f, kPi * 1.4f, c);
      tri(cx + 3 * u * std::cos(-kPi * 0.4f) + 1.8f * u, cy + 3 * u * std::sin(-kPi * 0.4f) - 0.2f * u,
          cx + 3 * u * std::cos(-kPi * 0.4f) - 1.6f * u, cy + 3 * u * std::sin(-kPi * 0.4f) - 1.4f * u,
          cx + 3 * u * std::cos(-kPi * 0.4f) - 0.4f * u, cy + 3 * u * std::sin(-kPi * 0.4f) + 1.8f * u, c);
      break;
    case UiIcon::Home:
      tri(cx, cy - 4 * u, cx + 4.5f * u, cy, cx - 4.5f * u, cy, c);
      quad(cx - 3 * u, cy, 6 * u, 3.5f * u, c);
      quad(cx - 0.8f * u, cy + 1.3f * u, 1.6f * u, 2.2f * u, uiFaded(c, 0.25f));
      break;
    case UiIcon::Lock:
      arc(cx, cy - 0.5f * u, 2 * u, t, kPi, 2 * kPi, c);
      // Short straight legs under the shackle's half circle. They end 0.3u below the body's top
      // edge, so no gap shows between them.
      quad(cx - 2 * u - t / 2, cy - 0.5f * u, t, 0.8f * u, c);
      quad(cx + 2 * u - t / 2, cy - 0.5f * u, t, 0.8f * u, c);
      roundRect({cx - 3 * u, cy, 6 * u, 4 * u}, 0.6f * u, c);
      break;
    case UiIcon::Arrow:
      // The arrow has a notch in its base, so it is drawn as two halves that meet along the
      // middle.
      tri(cx, cy - 4.5f * u, cx + 4 * u, cy + 3.5f * u, cx, cy + 1.5f * u, c);
      tri(cx, cy - 4.5f * u, cx, cy + 1.5f * u, cx - 4 * u, cy + 3.5f * u, c);
      break;
  }
}

}  // namespace pm
