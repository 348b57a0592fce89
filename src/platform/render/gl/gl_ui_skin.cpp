// The UI's look: rounded panels with a border and a soft shadow, buttons in the palette's roles
// with pressed, focused and disabled states, white glyphs drawn from triangles (the steering wheel
// turned as the car steers), the minimap's roads and the compass. Everything is queued as coloured
// triangles and flushed in layer order.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/gl_renderer.h"

namespace pm {

namespace {
constexpr float kPi = 3.14159265f;

Color hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}
Color shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color faded(Color c, float k) {
  return {c.r, c.g, c.b, c.a * k};
}
float luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
bool isWhite(Color c) {
  return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f;
}

const Color kPanel = hex(0x14181F, 0.88f), kBorder{1, 1, 1, 0.08f};
const Color kPrimary = hex(0x1E4FD8), kSecondary = hex(0x2B313C), kDanger = hex(0xC8362E);
const Color kFocus = hex(0xFFD84A), kOn = hex(0x4CD964), kOff = hex(0x6B7280);

// Turns the vertices queued from `from` on (x, y, r, g, b, a each) about (cx, cy), clockwise on
// the screen, whose y points down.
void turnQueued(std::vector<float>& verts, size_t from, float cx, float cy, float degrees) {
  const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (size_t i = from; i + 1 < verts.size(); i += 6) {
    const float x = verts[i] - cx, y = verts[i + 1] - cy;
    verts[i] = cx + x * c - y * s;
    verts[i + 1] = cy + x * s + y * c;
  }
}
}  // namespace

void GlRenderer::roundRect(UiRect r, float radius, Color c) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (r.w <= 0 || r.h <= 0) return;
  quad(r.x + radius, r.y, r.w - 2 * radius, r.h, c);
  quad(r.x, r.y + radius, radius, r.h - 2 * radius, c);
  quad(r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius, c);
  if (radius <= 0) return;
  constexpr int kSeg = 6;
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
void GlRenderer::roundRing(UiRect r, float radius, float width, Color c) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (r.w <= 0 || r.h <= 0 || width <= 0) return;
  const float d = width;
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
      tri(cx[k] + radius * c0, cy[k] + radius * s0, cx[k] + outer * c0, cy[k] + outer * s0,
          cx[k] + outer * c1, cy[k] + outer * s1, c);
      if (radius > 0) {
        tri(cx[k] + radius * c0, cy[k] + radius * s0, cx[k] + outer * c1, cy[k] + outer * s1,
            cx[k] + radius * c1, cy[k] + radius * s1, c);
      }
    }
  }
}

// Three widening, fainter layers under the shape: soft enough, and no blur pass. Each pixel is
// blended once, with what the layers over it add up to, as a fill and two bands around it.
void GlRenderer::shadow(UiRect r, float radius, float spread) {
  constexpr float kLayer = 0.10f;  // each layer's own darkness
  const float step = spread / 3;
  UiRect inner{r.x - step / 2, r.y - step / 2 + spread * 0.6f, r.w + step, r.h + step};
  const float innerRadius = radius + step / 2;
  roundRect(inner, innerRadius, {0, 0, 0, 1 - (1 - kLayer) * (1 - kLayer) * (1 - kLayer)});
  roundRing(inner, innerRadius, step / 2, {0, 0, 0, 1 - (1 - kLayer) * (1 - kLayer)});
  UiRect middle{inner.x - step / 2, inner.y - step / 2, inner.w + step, inner.h + step};
  roundRing(middle, innerRadius + step / 2, step / 2, {0, 0, 0, kLayer});
}

void GlRenderer::arc(float cx, float cy, float r, float thick, float a0, float a1, Color c) {
  int seg = std::max(4, static_cast<int>(std::abs(a1 - a0) / (kPi / 16)));
  float ri = r - thick / 2, ro = r + thick / 2;
  for (int i = 0; i < seg; ++i) {
    float b0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(seg);
    float b1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(seg);
    float c0 = std::cos(b0), s0 = std::sin(b0), c1 = std::cos(b1), s1 = std::sin(b1);
    tri(cx + ri * c0, cy + ri * s0, cx + ro * c0, cy + ro * s0, cx + ro * c1, cy + ro * s1, c);
    tri(cx + ri * c0, cy + ri * s0, cx + ro * c1, cy + ro * s1, cx + ri * c1, cy + ri * s1, c);
  }
}

void GlRenderer::line(float x0, float y0, float x1, float y1, float width, Color c) {
  float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  tri(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, c);
  tri(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, c);
}

// White glyphs in the square centred in `r`. Angles run clockwise from the right (y points down).
void GlRenderer::icon(UiIcon kind, UiRect r, Color c, int lit) {
  float s = std::min(r.w, r.h), cx = r.x + r.w / 2, cy = r.y + r.h / 2, u = s / 10,
        t = std::max(1.5f, s * 0.1f);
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
      Color lamp = lit == 1 ? hex(0xFF2D2D) : c;
      arc(cx, cy + u, 2.5f * u, 5 * u, kPi, 2 * kPi, lamp);
      quad(cx - 3.5f * u, cy + u, 7 * u, 1.6f * u, c);
      if (lit == 1) {
        for (float a : {-150.0f, -120.0f, -90.0f, -60.0f, -30.0f}) {
          float rad = a * kPi / 180;
          line(cx + 4.2f * u * std::cos(rad), cy + u + 4.2f * u * std::sin(rad),
               cx + 5.2f * u * std::cos(rad), cy + u + 5.2f * u * std::sin(rad), t * 0.7f, hex(0xFFE27A));
        }
      } else if (lit == 0) {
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
      auto p = [&](float along, float side, float& x, float& y) {
        x = cx + dx * along * u + nx * side * u, y = cy + dy * along * u + ny * side * u;
      };
      float ax, ay, bx, by, ex, ey, fx, fy;
      p(-3, 0, ax, ay), p(2, 0, bx, by);
      line(ax, ay, bx, by, 2.2f * u, c);
      p(4.2f, 0, ex, ey), p(2, 1.1f, fx, fy);
      float gx, gy;
      p(2, -1.1f, gx, gy);
      tri(ex, ey, fx, fy, gx, gy, c);
      p(-3, 2.2f, ex, ey), p(-1.2f, 1, fx, fy), p(-3.6f, 0, gx, gy);
      tri(ex, ey, fx, fy, gx, gy, c);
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
      for (int i = 0; i < 4; ++i) line(px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4], t * 0.8f, c);
      arc(cx, cy, 4.4f * u, t * 0.6f, -2.6f, -2.0f, c);
      arc(cx, cy, 4.4f * u, t * 0.6f, -1.1f, -0.5f, c);
      break;
    }
    case UiIcon::Restart:
      arc(cx, cy, 3 * u, t, -kPi * 0.4f, kPi * 1.4f, c);
      tri(cx + 3 * u * std::cos(-kPi * 0.4f) + 1.8f * u, cy + 3 * u * std::sin(-kPi * 0.4f) - 0.2f * u,
          cx + 3 * u * std::cos(-kPi * 0.4f) - 1.6f * u, cy + 3 * u * std::sin(-kPi * 0.4f) - 1.4f * u,
          cx + 3 * u * std::cos(-kPi * 0.4f) - 0.4f * u, cy + 3 * u * std::sin(-kPi * 0.4f) + 1.8f * u, c);
      break;
    case UiIcon::Home:
      tri(cx, cy - 4 * u, cx + 4.5f * u, cy, cx - 4.5f * u, cy, c);
      quad(cx - 3 * u, cy, 6 * u, 3.5f * u, c);
      quad(cx - 0.8f * u, cy + 1.3f * u, 1.6f * u, 2.2f * u, faded(c, 0.25f));
      break;
    case UiIcon::Lock:
      arc(cx, cy - 0.5f * u, 2 * u, t, kPi, 2 * kPi, c);
      quad(cx - 2 * u - t / 2, cy - 0.5f * u, t, 0.8f * u, c);
      quad(cx + 2 * u - t / 2, cy - 0.5f * u, t, 0.8f * u, c);
      roundRect({cx - 3 * u, cy, 6 * u, 4 * u}, 0.6f * u, c);
      break;
    case UiIcon::Arrow:
      tri(cx, cy - 4.5f * u, cx + 4 * u, cy + 3.5f * u, cx, cy + 1.5f * u, c);
      tri(cx, cy - 4.5f * u, cx, cy + 1.5f * u, cx - 4 * u, cy + 3.5f * u, c);
      break;
  }
}

void GlRenderer::panelItem(const UiItem& it, float width, float height) {
  const UiRect& r = it.rect;
  bool screenWide = r.w >= width - 1 && r.h >= height - 1;
  if (it.kind == UiItem::Kind::Shade || screenWide || it.sprite) {
    if (it.sprite) {
      flushQuads(width, height);
      sprite(*it.sprite, r, it.color, width, height);
    } else {
      quad(r.x, r.y, r.w, r.h, it.color);
    }
    return;
  }
  // Dark backdrops take the skin's panel colour; a coloured one (a marker) keeps its own.
  // A panel over the 3D view lets a little of it through; one over other UI (a dialog on a menu)
  // is nearly opaque, so the buttons under it do not read through its text.
  const float opacity = it.layer == UiLayer::Hud ? kPanel.a : 0.97f;
  Color body = luminance(it.color) < 0.3f ? Color{kPanel.r, kPanel.g, kPanel.b, opacity} : it.color;
  float rad = 12 * skin_;
  shadow(r, rad, 10 * skin_);
  roundRect({r.x - 2 * skin_, r.y - 2 * skin_, r.w + 4 * skin_, r.h + 4 * skin_}, rad + 2 * skin_, kBorder);
  roundRect(r, rad, body);
}

void GlRenderer::buttonItem(const UiItem& it, float width, float height) {
  UiRect r = it.rect;
  bool on = it.button && it.button->accepts();
  bool round = it.layer == UiLayer::Hud && std::abs(r.w - r.h) < 0.15f * std::max(r.w, r.h);
  Color face = kPrimary;
  switch (it.role) {
    case UiRole::Secondary:
      face = kSecondary;
      break;
    case UiRole::Danger:
      face = kDanger;
      break;
    default:
      // A colour the game gave the button (not the image's plain white) is its state: keep it.
      if (!isWhite(it.color)) face = it.color;
      // The HUD's buttons sit over the 3D view: dark glass, so the city shows around them.
      else if (it.layer == UiLayer::Hud)
        face = hex(0x14181F, 0.72f);
      break;
  }
  if (it.lit == 1) face = kPrimary;
  if (it.pressed) {
    face = shade(face, 0.8f);
    r.y += 2 * skin_;
  }
  float alpha = on ? 1.0f : 0.4f;
  float rad = round ? std::min(r.w, r.h) / 2 : 12 * skin_;
  if (!it.pressed) shadow(r, rad, 6 * skin_);
  if (it.focused) {
    float f = 4 * skin_;
    roundRect({r.x - f, r.y - f, r.w + 2 * f, r.h + 2 * f}, rad + f, kFocus);
  }
  if (it.sprite) {
    // A picture button (the promotion): the picture itself, framed.
    roundRect({r.x - 2 * skin_, r.y - 2 * skin_, r.w + 4 * skin_, r.h + 4 * skin_}, rad,
              faded(Color::white(), 0.8f * alpha));
    flushQuads(width, height);
    sprite(*it.sprite, r, faded(it.color, alpha), width, height);
  } else {
    if (round) {
      disc(r.x + r.w / 2, r.y + r.h / 2, rad, faded(face, face.a * alpha));
      arc(r.x + r.w / 2, r.y + r.h / 2, rad - skin_, 2 * skin_, 0, 2 * kPi, {1, 1, 1, 0.18f * alpha});
    } else {
      roundRect(r, rad, faded(face, face.a * alpha));
      // A lighter top edge gives the face a little depth.
      roundRect({r.x + rad, r.y + 1.5f * skin_, r.w - 2 * rad, 2 * skin_}, skin_, {1, 1, 1, 0.12f * alpha});
    }
  }
  Color ink = luminance(face) > 0.6f && !it.sprite ? hex(0x14181F, alpha) : Color{1, 1, 1, alpha};
  UiItem cap = it;
  cap.rect = r;
  if (it.icon != UiIcon::None) {
    // A small round button has room for its glyph alone.
    bool glyphOnly = it.text.empty() || (round && std::min(r.w, r.h) < 90 * skin_);
    if (glyphOnly) cap.text.clear();
    if (round || glyphOnly) {
      float s = std::min(r.w, r.h) * (glyphOnly ? 0.6f : 0.5f);
      float iy = glyphOnly ? r.y + (r.h - s) / 2 : r.y + r.h * 0.12f;
      icon(it.icon, {r.x + (r.w - s) / 2, iy, s, s}, ink, it.lit);
      cap.rect = {r.x, iy + s, r.w, r.y + r.h - iy - s - r.h * 0.08f};
      cap.textSize = std::min(it.textSize, r.h * 0.2f);
    } else {
      float s = std::min(r.h * 0.6f, r.w * 0.3f);
      float tw = text_ ? text_->width(it.text, it.textSize) : uiTextWidth(it.text, it.textSize);
      float gap = 6 * skin_, total = s + gap + tw;
      float x0 = r.x + std::max(4 * skin_, (r.w - total) / 2);
      icon(it.icon, {x0, r.y + (r.h - s) / 2, s, s}, ink, it.lit);
      cap.rect = {x0 + s + gap, r.y, r.x + r.w - x0 - s - gap, r.h};
      cap.centred = false;
      cap.rect.x -= 4;  // label() insets uncentred text by 4
    }
  }
  if (it.lit >= 0) {
    // A switch's lamp in its corner.
    float d = std::max(4.0f, 7 * skin_);
    disc(r.x + r.w - d * 1.6f, r.y + d * 1.6f, d / 2 + skin_, {0, 0, 0, 0.5f});
    disc(r.x + r.w - d * 1.6f, r.y + d * 1.6f, d / 2, it.lit == 1 ? kOn : kOff);
  }
  label(cap, ink);
}

void GlRenderer::minimapItem(const UiItem& it) {
  const UiRect& r = it.rect;
  float rad = 12 * skin_;
  shadow(r, rad, 6 * skin_);
  roundRect({r.x - 2 * skin_, r.y - 2 * skin_, r.w + 4 * skin_, r.h + 4 * skin_}, rad + 2 * skin_,
            {1, 1, 1, 0.25f});
  roundRect(r, rad, hex(0x1C2530, 0.9f));
  for (const UiItem::Line& l : it.lines) line(l.x0, l.y0, l.x1, l.y1, l.width, hex(0x6B7380, 0.95f));
  for (const UiDot& d : it.dots) {
    disc(d.x, d.y, 4 * skin_ + 1, {0, 0, 0, 0.6f});
    disc(d.x, d.y, 4 * skin_, d.color);
  }
  {
    // The player in the middle: an arrow along its heading, over a dark rim so it reads on a road.
    float a = it.heading * kPi / 180, dx = std::sin(a), dy = -std::cos(a), px = -dy, py = dx;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, len = 9 * skin_, wd = 6 * skin_;
    disc(cx, cy, len + 2 * skin_, {0, 0, 0, 0.45f});
    tri(cx + dx * len, cy + dy * len, cx - dx * len * 0.7f + px * wd, cy - dy * len * 0.7f + py * wd,
        cx - dx * len * 0.7f - px * wd, cy - dy * len * 0.7f - py * wd, hex(0x3399FF));
  }
  if (it.arrow >= 0) {
    // The goal lies off the map: an arrow on the edge, pointing at it.
    float a = it.arrow * kPi / 180, dx = std::sin(a), dy = -std::cos(a);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    float k = std::min((r.w / 2 - 10 * skin_) / std::max(std::abs(dx), 1e-3f),
                       (r.h / 2 - 10 * skin_) / std::max(std::abs(dy), 1e-3f));
    float tx = cx + dx * k, ty = cy + dy * k, px = -dy, py = dx, len = 12 * skin_, wd = 7 * skin_;
    tri(tx + dx * 4 * skin_, ty + dy * 4 * skin_, tx - dx * len + px * wd, ty - dy * len + py * wd,
        tx - dx * len - px * wd, ty - dy * len - py * wd, hex(0xFFD84A));
  }
}

void GlRenderer::compassItem(const UiItem& it) {
  const UiRect& r = it.rect;
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2, rad = r.w / 2;
  disc(cx, cy + 3 * skin_, rad, {0, 0, 0, 0.25f});
  disc(cx, cy, rad, hex(0x14181F, 0.85f));
  arc(cx, cy, rad - 1.5f * skin_, 2 * skin_, 0, 2 * kPi, {1, 1, 1, 0.3f});
  // The needle points north on screen, turned against the heading.
  float a = -it.heading * kPi / 180.0f;
  float nx = std::sin(a), ny = -std::cos(a), px = -ny, py = nx, k = rad * 0.75f, wd = rad * 0.18f;
  tri(cx + nx * k, cy + ny * k, cx + px * wd, cy + py * wd, cx - px * wd, cy - py * wd, hex(0xFF2D2D));
  tri(cx - nx * k, cy - ny * k, cx + px * wd, cy + py * wd, cx - px * wd, cy - py * wd, hex(0xF4F6FA));
  disc(cx, cy, wd * 0.5f, hex(0x14181F));
}

// Labels over the 3D view get a dark outline so they read on any background.
void GlRenderer::outlinedLabel(const UiItem& it, Color c) {
  if (it.layer == UiLayer::Hud || it.layer == UiLayer::Screen) {
    float o = std::max(1.0f, it.textSize / 18);
    for (float dx : {-o, o})
      for (float dy : {-o, o}) {
        UiItem shadowed = it;
        shadowed.rect.x += dx, shadowed.rect.y += dy;
        label(shadowed, {0.05f, 0.06f, 0.08f, 0.75f * c.a});
      }
  }
  label(it, c);
}

void GlRenderer::drawUi(const std::vector<UiItem>& ui, float width, float height) {
  uiVerts_.clear();
  skin_ = std::min(width / 1280, height / 720);
  for (const UiItem& it : ui) {
    const UiRect& r = it.rect;
    switch (it.kind) {
      case UiItem::Kind::Panel:
      case UiItem::Kind::Shade:
        // A backdrop covers everything queued before it, text included.
        flushQuads(width, height);
        flushText(width, height);
        panelItem(it, width, height);
        break;
      case UiItem::Kind::Bar:
        if (it.track) roundRect(r, r.h / 2, {0, 0, 0, 0.5f});
        if (it.sprite) {
          flushQuads(width, height);
          sprite(*it.sprite, {r.x, r.y, r.w * it.fill, r.h}, it.color, width, height);
        } else if (it.track) {
          roundRect({r.x, r.y, r.w * it.fill, r.h}, r.h / 2, it.color);
        } else {
          // Whole pictures-in-colour (a lock over a button, an advertisement's card) round their
          // corners like the rest; a part-filled bar keeps its square end.
          float rad = it.fill >= 1 ? std::min(12 * skin_, r.h / 2) : 0;
          roundRect({r.x, r.y, r.w * it.fill, r.h}, rad, it.color);
        }
        break;
      case UiItem::Kind::Button:
        buttonItem(it, width, height);
        break;
      case UiItem::Kind::Label:
        if ((it.layer == UiLayer::Hud || it.role == UiRole::Readout) && !it.text.empty()) {
          // HUD read-outs (the timer, the kill count) sit on a pill over the 3D view.
          float tw = (text_ ? text_->width(it.text, it.textSize) : uiTextWidth(it.text, it.textSize)) +
                     it.textSize * 1.4f;
          float th = it.textSize * 1.5f, px = it.centred ? r.x + (r.w - tw) / 2 : r.x;
          roundRect({px, r.y + (r.h - th) / 2, tw, th}, th / 2, hex(0x14181F, 0.7f));
        }
        if (it.role == UiRole::Title) {
          // A heading gets an accent rule under it.
          float w = std::min(r.w * 0.5f, 80 * skin_);
          roundRect({r.x + (r.w - w) / 2, r.y + r.h - 2 * skin_, w, 3 * skin_}, 1.5f * skin_, kPrimary);
        }
        outlinedLabel(it, it.color);
        break;
      case UiItem::Kind::Icon: {
        disc(r.x + r.w / 2, r.y + r.h / 2, std::min(r.w, r.h) / 2, hex(0x14181F, 0.55f));
        const size_t glyph = uiVerts_.size();
        icon(it.icon, {r.x + r.w * 0.2f, r.y + r.h * 0.2f, r.w * 0.6f, r.h * 0.6f}, faded(it.color, 0.9f),
             it.lit);
        if (it.turn != 0) turnQueued(uiVerts_, glyph, r.x + r.w / 2, r.y + r.h / 2, it.turn);
        if (!it.text.empty()) {
          UiItem cap = it;
          cap.rect = {r.x - r.w, r.y + r.h, r.w * 3, it.textSize * 1.4f};
          cap.centred = true;
          outlinedLabel(cap, Color::white());
        }
        break;
      }
      case UiItem::Kind::Minimap:
        minimapItem(it);
        break;
      case UiItem::Kind::Compass:
        compassItem(it);
        break;
    }
  }
  flushQuads(width, height);
  flushText(width, height);
}

}  // namespace pm
