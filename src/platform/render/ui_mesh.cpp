// The UI's look as triangles, labels and pictures; see ui_mesh.h.
#include "platform/render/ui_mesh.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {
constexpr float kPi = 3.14159265f;

Color shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
float luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
bool isWhite(Color c) {
  return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f;
}

const Color kPanel = uiColor(0x14181F, 0.88f), kBorder{1, 1, 1, 0.08f};
const Color kPrimary = uiColor(0x1E4FD8), kSecondary = uiColor(0x2B313C), kDanger = uiColor(0xC8362E);
const Color kFocus = uiColor(0xFFD84A), kOn = uiColor(0x4CD964), kOff = uiColor(0x6B7280);

// One frame's tessellation: the shapes since the last flush are drawn as one step.
class Skin {
 public:
  Skin(UiMesh& mesh, float width, float height, const UiTextWidth& textWidth)
      : mesh_(mesh),
        shapes_(mesh.shapes),
        width_(width),
        height_(height),
        measure_(textWidth),
        scale_(std::min(width / 1280, height / 720)) {}
  void items(const std::vector<UiItem>& ui);

 private:
  void panelItem(const UiItem& it);
  void buttonItem(const UiItem& it);
  void minimapItem(const UiItem& it);
  void compassItem(const UiItem& it);
  void outlinedLabel(const UiItem& it, Color c);
  float textWidth(const std::string& text, float size) const {
    return measure_ ? measure_(text, size) : uiTextWidth(text, size);
  }
  void label(const UiItem& it, Color c) {
    if (it.text.empty()) return;
    UiStep step;
    step.kind = UiStep::Kind::Label;
    step.label = {it.text, it.rect, it.textSize, it.centred, c};
    mesh_.steps.push_back(std::move(step));
    labelsQueued_ = true;
  }
  void picture(const std::shared_ptr<Sprite>& sprite, UiRect r, Color tint) {
    flushShapes();
    UiStep step;
    step.kind = UiStep::Kind::Picture;
    step.sprite = sprite;
    step.rect = r;
    step.tint = tint;
    mesh_.steps.push_back(std::move(step));
  }
  void flushShapes() {
    const size_t end = shapes_.vertexCount();
    if (end == flushed_) return;
    UiStep step;
    step.first = flushed_;
    step.count = end - flushed_;
    mesh_.steps.push_back(std::move(step));
    flushed_ = end;
  }
  void flushText() {
    if (!labelsQueued_) return;
    UiStep step;
    step.kind = UiStep::Kind::Text;
    mesh_.steps.push_back(std::move(step));
    labelsQueued_ = false;
  }

  UiMesh& mesh_;
  UiShapes& shapes_;
  const float width_, height_;
  const UiTextWidth& measure_;
  const float scale_;  // the UI's reference scale: sizes of 1280 x 720 times this
  size_t flushed_ = 0;
  bool labelsQueued_ = false;
};

void Skin::panelItem(const UiItem& it) {
  const UiRect& r = it.rect;
  bool screenWide = r.w >= width_ - 1 && r.h >= height_ - 1;
  if (it.kind == UiItem::Kind::Shade || screenWide || it.sprite) {
    if (it.sprite) {
      picture(it.sprite, r, it.color);
    } else {
      shapes_.quad(r.x, r.y, r.w, r.h, it.color);
    }
    return;
  }
  // Dark backdrops take the skin's panel colour; a coloured one (a marker) keeps its own.
  // A panel over the 3D view lets a little of it through; one over other UI (a dialog on a menu)
  // is nearly opaque, so the buttons under it do not read through its text.
  const float opacity = it.layer == UiLayer::Hud ? kPanel.a : 0.97f;
  Color body = luminance(it.color) < 0.3f ? Color{kPanel.r, kPanel.g, kPanel.b, opacity} : it.color;
  float rad = 12 * scale_;
  shapes_.shadow(r, rad, 10 * scale_);
  shapes_.roundRect({r.x - 2 * scale_, r.y - 2 * scale_, r.w + 4 * scale_, r.h + 4 * scale_},
                    rad + 2 * scale_, kBorder);
  shapes_.roundRect(r, rad, body);
}

void Skin::buttonItem(const UiItem& it) {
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
        face = uiColor(0x14181F, 0.72f);
      break;
  }
  if (it.lit == 1) face = kPrimary;
  if (it.pressed) {
    face = shade(face, 0.8f);
    r.y += 2 * scale_;
  }
  float alpha = on ? 1.0f : 0.4f;
  float rad = round ? std::min(r.w, r.h) / 2 : 12 * scale_;
  if (!it.pressed) shapes_.shadow(r, rad, 6 * scale_);
  if (it.focused) {
    float f = 4 * scale_;
    shapes_.roundRect({r.x - f, r.y - f, r.w + 2 * f, r.h + 2 * f}, rad + f, kFocus);
  }
  if (it.sprite) {
    // A picture button (the promotion): the picture itself, framed.
    shapes_.roundRect({r.x - 2 * scale_, r.y - 2 * scale_, r.w + 4 * scale_, r.h + 4 * scale_}, rad,
                      uiFaded(Color::white(), 0.8f * alpha));
    picture(it.sprite, r, uiFaded(it.color, alpha));
  } else {
    if (round) {
      shapes_.disc(r.x + r.w / 2, r.y + r.h / 2, rad, uiFaded(face, face.a * alpha));
      shapes_.arc(r.x + r.w / 2, r.y + r.h / 2, rad - scale_, 2 * scale_, 0, 2 * kPi,
                  {1, 1, 1, 0.18f * alpha});
    } else {
      shapes_.roundRect(r, rad, uiFaded(face, face.a * alpha));
      // A lighter top edge gives the face a little depth.
      shapes_.roundRect({r.x + rad, r.y + 1.5f * scale_, r.w - 2 * rad, 2 * scale_}, scale_,
                        {1, 1, 1, 0.12f * alpha});
    }
  }
  Color ink = luminance(face) > 0.6f && !it.sprite ? uiColor(0x14181F, alpha) : Color{1, 1, 1, alpha};
  UiItem cap = it;
  cap.rect = r;
  if (it.icon != UiIcon::None) {
    // A small round button has room for its glyph alone.
    bool glyphOnly = it.text.empty() || (round && std::min(r.w, r.h) < 90 * scale_);
    if (glyphOnly) cap.text.clear();
    if (round || glyphOnly) {
      float s = std::min(r.w, r.h) * (glyphOnly ? 0.6f : 0.5f);
      float iy = glyphOnly ? r.y + (r.h - s) / 2 : r.y + r.h * 0.12f;
      shapes_.icon(it.icon, {r.x + (r.w - s) / 2, iy, s, s}, ink, it.lit);
      cap.rect = {r.x, iy + s, r.w, r.y + r.h - iy - s - r.h * 0.08f};
      cap.textSize = std::min(it.textSize, r.h * 0.2f);
    } else {
      float s = std::min(r.h * 0.6f, r.w * 0.3f);
      float tw = textWidth(it.text, it.textSize);
      float gap = 6 * scale_, total = s + gap + tw;
      float x0 = r.x + std::max(4 * scale_, (r.w - total) / 2);
      shapes_.icon(it.icon, {x0, r.y + (r.h - s) / 2, s, s}, ink, it.lit);
      cap.rect = {x0 + s + gap, r.y, r.x + r.w - x0 - s - gap, r.h};
      cap.centred = false;
      cap.rect.x -= 4;  // a label sits 4 in from the left
    }
  }
  if (it.lit >= 0) {
    // A switch's lamp in its corner.
    float d = std::max(4.0f, 7 * scale_);
    shapes_.disc(r.x + r.w - d * 1.6f, r.y + d * 1.6f, d / 2 + scale_, {0, 0, 0, 0.5f});
    shapes_.disc(r.x + r.w - d * 1.6f, r.y + d * 1.6f, d / 2, it.lit == 1 ? kOn : kOff);
  }
  label(cap, ink);
}

void Skin::minimapItem(const UiItem& it) {
  const UiRect& r = it.rect;
  float rad = 12 * scale_;
  shapes_.shadow(r, rad, 6 * scale_);
  shapes_.roundRect({r.x - 2 * scale_, r.y - 2 * scale_, r.w + 4 * scale_, r.h + 4 * scale_},
                    rad + 2 * scale_, {1, 1, 1, 0.25f});
  shapes_.roundRect(r, rad, uiColor(0x1C2530, 0.9f));
  for (const UiItem::Line& l : it.lines)
    shapes_.line(l.x0, l.y0, l.x1, l.y1, l.width, uiColor(0x6B7380, 0.95f));
  for (const UiDot& d : it.dots) {
    shapes_.disc(d.x, d.y, 4 * scale_ + 1, {0, 0, 0, 0.6f});
    shapes_.disc(d.x, d.y, 4 * scale_, d.color);
  }
  {
    // The player in the middle: an arrow along its heading, over a dark rim so it reads on a road.
    float a = it.heading * kPi / 180, dx = std::sin(a), dy = -std::cos(a), px = -dy, py = dx;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, len = 9 * scale_, wd = 6 * scale_;
    shapes_.disc(cx, cy, len + 2 * scale_, {0, 0, 0, 0.45f});
    shapes_.tri(cx + dx * len, cy + dy * len, cx - dx * len * 0.7f + px * wd, cy - dy * len * 0.7f + py * wd,
                cx - dx * len * 0.7f - px * wd, cy - dy * len * 0.7f - py * wd, uiColor(0x3399FF));
  }
  if (it.arrow >= 0) {
    // The goal lies off the map: an arrow on the edge, pointing at it.
    float a = it.arrow * kPi / 180, dx = std::sin(a), dy = -std::cos(a);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    float k = std::min((r.w / 2 - 10 * scale_) / std::max(std::abs(dx), 1e-3f),
                       (r.h / 2 - 10 * scale_) / std::max(std::abs(dy), 1e-3f));
    float tx = cx + dx * k, ty = cy + dy * k, px = -dy, py = dx, len = 12 * scale_, wd = 7 * scale_;
    shapes_.tri(tx + dx * 4 * scale_, ty + dy * 4 * scale_, tx - dx * len + px * wd, ty - dy * len + py * wd,
                tx - dx * len - px * wd, ty - dy * len - py * wd, uiColor(0xFFD84A));
  }
}

void Skin::compassItem(const UiItem& it) {
  const UiRect& r = it.rect;
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2, rad = r.w / 2;
  shapes_.disc(cx, cy + 3 * scale_, rad, {0, 0, 0, 0.25f});
  shapes_.disc(cx, cy, rad, uiColor(0x14181F, 0.85f));
  shapes_.arc(cx, cy, rad - 1.5f * scale_, 2 * scale_, 0, 2 * kPi, {1, 1, 1, 0.3f});
  // The needle points north on screen, turned against the heading.
  float a = -it.heading * kPi / 180.0f;
  float nx = std::sin(a), ny = -std::cos(a), px = -ny, py = nx, k = rad * 0.75f, wd = rad * 0.18f;
  shapes_.tri(cx + nx * k, cy + ny * k, cx + px * wd, cy + py * wd, cx - px * wd, cy - py * wd,
              uiColor(0xFF2D2D));
  shapes_.tri(cx - nx * k, cy - ny * k, cx + px * wd, cy + py * wd, cx - px * wd, cy - py * wd,
              uiColor(0xF4F6FA));
  shapes_.disc(cx, cy, wd * 0.5f, uiColor(0x14181F));
}

// Labels over the 3D view get a dark outline so they read on any background.
void Skin::outlinedLabel(const UiItem& it, Color c) {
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

void Skin::items(const std::vector<UiItem>& ui) {
  for (const UiItem& it : ui) {
    const UiRect& r = it.rect;
    switch (it.kind) {
      case UiItem::Kind::Panel:
      case UiItem::Kind::Shade:
        // A backdrop covers everything queued before it, text included.
        flushShapes();
        flushText();
        panelItem(it);
        break;
      case UiItem::Kind::Bar:
        if (it.track) shapes_.roundRect(r, r.h / 2, {0, 0, 0, 0.5f});
        if (it.sprite) {
          picture(it.sprite, {r.x, r.y, r.w * it.fill, r.h}, it.color);
        } else if (it.track) {
          shapes_.roundRect({r.x, r.y, r.w * it.fill, r.h}, r.h / 2, it.color);
        } else {
          // Whole pictures-in-colour (a lock over a button, an advertisement's card) round their
          // corners like the rest; a part-filled bar keeps its square end.
          float rad = it.fill >= 1 ? std::min(12 * scale_, r.h / 2) : 0;
          shapes_.roundRect({r.x, r.y, r.w * it.fill, r.h}, rad, it.color);
        }
        break;
      case UiItem::Kind::Button:
        buttonItem(it);
        break;
      case UiItem::Kind::Label:
        if ((it.layer == UiLayer::Hud || it.role == UiRole::Readout) && !it.text.empty()) {
          // HUD read-outs (the timer, the kill count) sit on a pill over the 3D view.
          float tw = textWidth(it.text, it.textSize) + it.textSize * 1.4f;
          float th = it.textSize * 1.5f, px = it.centred ? r.x + (r.w - tw) / 2 : r.x;
          shapes_.roundRect({px, r.y + (r.h - th) / 2, tw, th}, th / 2, uiColor(0x14181F, 0.7f));
        }
        if (it.role == UiRole::Title) {
          // A heading gets an accent rule under it.
          float w = std::min(r.w * 0.5f, 80 * scale_);
          shapes_.roundRect({r.x + (r.w - w) / 2, r.y + r.h - 2 * scale_, w, 3 * scale_}, 1.5f * scale_,
                            kPrimary);
        }
        outlinedLabel(it, it.color);
        break;
      case UiItem::Kind::Icon: {
        shapes_.disc(r.x + r.w / 2, r.y + r.h / 2, std::min(r.w, r.h) / 2, uiColor(0x14181F, 0.55f));
        const size_t glyph = shapes_.vertexCount();
        shapes_.icon(it.icon, {r.x + r.w * 0.2f, r.y + r.h * 0.2f, r.w * 0.6f, r.h * 0.6f},
                     uiFaded(it.color, 0.9f), it.lit);
        if (it.turn != 0) shapes_.turn(glyph, r.x + r.w / 2, r.y + r.h / 2, it.turn);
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
  flushShapes();
  flushText();
}

}  // namespace

UiMesh tessellateUi(const std::vector<UiItem>& ui, float width, float height, const UiTextWidth& textWidth) {
  UiMesh mesh;
  Skin(mesh, width, height, textWidth).items(ui);
  return mesh;
}

}  // namespace pm
