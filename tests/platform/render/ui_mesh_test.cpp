// The UI's look tessellated without GL: rounded shapes stay inside their rectangles with their
// corners cut by the radius, glyphs cover what they show, empty or broken sizes give nothing, and
// the steps keep the order in which backdrops cover what came before them.
#include "platform/render/ui_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pm::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Point {
  float x, y;
};

Point vertex(const UiShapes& s, size_t i) {
  return {s.verts[i * UiShapes::kFloatsPerVertex], s.verts[i * UiShapes::kFloatsPerVertex + 1]};
}

float cross(Point a, Point b, Point p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether one of the triangles of vertices [from, to) holds p (its edges too, either winding).
bool covers(const UiShapes& s, Point p, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.vertexCount());
  for (size_t i = from; i + 3 <= to; i += 3) {
    const Point a = vertex(s, i), b = vertex(s, i + 1), c = vertex(s, i + 2);
    const float d0 = cross(a, b, p), d1 = cross(b, c, p), d2 = cross(c, a, p);
    if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
  }
  return false;
}

// Triangles with no area draw nothing and only cost the rasteriser.
size_t degenerateTriangles(const UiShapes& s) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < s.vertexCount(); i += 3) {
    if (std::abs(cross(vertex(s, i), vertex(s, i + 1), vertex(s, i + 2))) < 1e-4f) ++n;
  }
  return n;
}

TEST(UiShapes, ARoundedRectangleStaysInsideAndCutsItsCornersByTheRadius) {
  struct Case {
    UiRect r;
    float radius, expectRadius;  // what it is clamped to
  };
  const Case cases[] = {
      {{10, 20, 200, 60}, 12, 12}, {{0, 0, 80, 30}, 15, 15},  // a pill: the radius is half the height
      {{5, 5, 40, 40}, 100, 20},                              // too round: clamped to a circle
      {{0, 0, 50, 20}, 0, 0},                                 // square corners
      {{0, 0, 50, 20}, -6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r.w << "x" << c.r.h << " r " << c.radius);
    UiShapes s;
    s.roundRect(c.r, c.radius, Color::white());
    ASSERT_GT(s.vertexCount(), 0u);
    EXPECT_EQ(s.vertexCount() % 3, 0u);
    EXPECT_EQ(degenerateTriangles(s), 0u);
    for (size_t i = 0; i < s.vertexCount(); ++i) {
      const Point p = vertex(s, i);
      EXPECT_GE(p.x, c.r.x - 1e-3f);
      EXPECT_LE(p.x, c.r.x + c.r.w + 1e-3f);
      EXPECT_GE(p.y, c.r.y - 1e-3f);
      EXPECT_LE(p.y, c.r.y + c.r.h + 1e-3f);
    }
    const float rad = c.expectRadius, x0 = c.r.x, y0 = c.r.y, x1 = c.r.x + c.r.w, y1 = c.r.y + c.r.h;
    // The middle and the middles of the edges are filled.
    EXPECT_TRUE(covers(s, {(x0 + x1) / 2, (y0 + y1) / 2}));
    EXPECT_TRUE(covers(s, {(x0 + x1) / 2, y0 + 0.5f}));
    EXPECT_TRUE(covers(s, {x0 + 0.5f, (y0 + y1) / 2}));
    // Each corner: the point just inside the corner is filled only when the corner is square;
    // along the diagonal, the arc is reached at 1 - 1/sqrt(2) of the radius in.
    const Point corners[4][2] = {
        {{x0, y0}, {1, 1}}, {{x1, y0}, {-1, 1}}, {{x1, y1}, {-1, -1}}, {{x0, y1}, {1, -1}}};
    for (const auto& [corner, in] : corners) {
      EXPECT_EQ(covers(s, {corner.x + in.x * 0.3f, corner.y + in.y * 0.3f}), rad == 0);
      if (rad > 4) {
        const float arcAt = rad * (1 - 0.70711f);
        EXPECT_FALSE(covers(s, {corner.x + in.x * (arcAt - 1), corner.y + in.y * (arcAt - 1)}));
        EXPECT_TRUE(covers(s, {corner.x + in.x * (arcAt + 1), corner.y + in.y * (arcAt + 1)}));
      }
    }
  }
}

TEST(UiShapes, TheBandAroundARoundedRectangleLeavesItsInsideOpen) {
  UiShapes s;
  const UiRect r{100, 100, 200, 80};
  s.roundRing(r, 12, 4, Color::white());
  EXPECT_EQ(degenerateTriangles(s), 0u);
  EXPECT_FALSE(covers(s, {200, 140}));  // the rectangle itself
  EXPECT_TRUE(covers(s, {200, 98}));    // above the top edge
  EXPECT_TRUE(covers(s, {302, 140}));   // right of the right edge
  EXPECT_TRUE(covers(s, {101, 101}));   // the corner the rectangle's rounding left open
  EXPECT_FALSE(covers(s, {200, 95}));   // beyond the band
  EXPECT_FALSE(covers(s, {97, 97}));    // the grown corner is rounded too
}

TEST(UiShapes, EmptyNegativeOrBrokenSizesDrawNothing) {
  const float bad[] = {0, -5, kNaN};
  for (float v : bad) {
    SCOPED_TRACE(v);
    UiShapes s;
    s.roundRect({0, 0, v, 20}, 4, Color::white());
    s.roundRect({0, 0, 20, v}, 4, Color::white());
    s.roundRing({0, 0, v, 20}, 4, 2, Color::white());
    s.roundRing({0, 0, 20, 20}, 4, v, Color::white());
    s.quad(0, 0, v, 10, Color::white());
    s.disc(5, 5, v, Color::white());
    s.arc(5, 5, v, 2, 0, 3, Color::white());
    s.arc(5, 5, 4, v, 0, 3, Color::white());
    s.line(0, 0, 10, 10, v, Color::white());
    for (int k = 0; k <= static_cast<int>(UiIcon::Arrow); ++k) {
      s.icon(static_cast<UiIcon>(k), {0, 0, v, v}, Color::white(), 1);
    }
    EXPECT_EQ(s.vertexCount(), 0u);
  }
  UiShapes s;
  s.line(3, 3, 3, 3, 2, Color::white());              // no length
  s.roundRect({0, 0, 20, 20}, kNaN, Color::white());  // a broken radius is a square corner
  EXPECT_EQ(s.vertexCount(), 6u);
  // An arc asked to wind a billion times is still one bounded band.
  s.arc(50, 50, 10, 2, 0, 1e9f, Color::white());
  EXPECT_LT(s.vertexCount(), 1000u);
}

// Each glyph in a 100 x 100 square, in tenths of it from the square's centre.
TEST(UiShapes, AGlyphCoversWhatItShows) {
  struct Case {
    UiIcon icon;
    std::vector<Point> on, off;
  };
  const std::vector<Case> cases = {
      {UiIcon::Play, {{0, 0}, {-2, -3}, {2, 0}}, {{3, -3}, {-3.5f, 0}, {4, 0}}},
      {UiIcon::Pause, {{-2, 0}, {2, 0}, {-2, 3}}, {{0, 0}, {0, -3}, {4, 0}}},
      {UiIcon::Close, {{0, 0}, {2, 2}, {-2, 2}, {2, -2}}, {{0, 2}, {2, 0}, {-2, 0}, {0, -2}}},
      {UiIcon::Check, {{-2, 1.5f}, {2, -1}}, {{0, 0}, {-3, -2}}},
      {UiIcon::Home, {{0, -2}, {-2, 1}, {2, 2.5f}}, {{-4, -3}, {4, -3}, {0, 4}}},
      {UiIcon::Lock, {{-2, 2}, {2, 2}, {-2, -1}, {2, -1}}, {{0, -1}, {-4, -3}}},
      {UiIcon::Wheel, {{3.6f, 0.6f}, {0, 0}, {0, 2.5f}, {-2.5f, 0}}, {{0, -2.5f}, {1.8f, 1.8f}}},
      {UiIcon::Gun, {{0, 0}, {3, 0}, {0, -4}}, {{1.5f, 1.5f}, {-4, -4}}},
      {UiIcon::Arrow, {{0.3f, -3}, {-2, 2}, {2, 2}}, {{0, 3}, {-3, -3}, {3, -3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(uiIconName(c.icon));
    UiShapes s;
    s.icon(c.icon, {0, 0, 100, 100}, Color::white(), -1);
    EXPECT_EQ(degenerateTriangles(s), 0u);
    for (Point p : c.on) EXPECT_TRUE(covers(s, {50 + p.x * 10, 50 + p.y * 10})) << p.x << ", " << p.y;
    for (Point p : c.off) EXPECT_FALSE(covers(s, {50 + p.x * 10, 50 + p.y * 10})) << p.x << ", " << p.y;
  }
}

TEST(UiShapes, EveryGlyphInEveryStateHasOnlyRealTriangles) {
  for (int k = 1; k <= static_cast<int>(UiIcon::Arrow); ++k) {
    for (int lit : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << uiIconName(static_cast<UiIcon>(k)) << " lit " << lit);
      UiShapes s;
      s.icon(static_cast<UiIcon>(k), {10, 10, 48, 48}, Color::white(), lit);
      EXPECT_GT(s.vertexCount(), 0u);
      EXPECT_EQ(s.vertexCount() % 3, 0u);
      EXPECT_EQ(degenerateTriangles(s), 0u);
    }
  }
}

UiItem item(UiItem::Kind kind, UiRect r) {
  UiItem it;
  it.kind = kind;
  it.rect = r;
  return it;
}

// The steering wheel's glyph turned as the car steers: its one spoke down swings round with it.
TEST(UiMesh, TheWheelGlyphTurnsAboutItsMiddle) {
  struct Case {
    float turn;
    bool up, down, left, right;  // a spoke there
  };
  const Case cases[] = {
      {0, false, true, true, true}, {90, true, true, true, false}, {-90, true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    UiItem wheel = item(UiItem::Kind::Icon, {0, 0, 200, 200});
    wheel.icon = UiIcon::Wheel;
    wheel.turn = c.turn;
    const UiMesh mesh = tessellateUi({wheel}, 200, 200);
    ASSERT_EQ(mesh.steps.size(), 1u);
    // Past the dark disc's vertices: the glyph alone.
    const size_t glyph = 24 * 3;
    const UiShapes& s = mesh.shapes;
    EXPECT_EQ(covers(s, {100, 76}, glyph), c.up);
    EXPECT_EQ(covers(s, {100, 124}, glyph), c.down);
    EXPECT_EQ(covers(s, {76, 100}, glyph), c.left);
    EXPECT_EQ(covers(s, {124, 100}, glyph), c.right);
  }
}

// The steps' kinds with runs of one kind (the labels a text's outline takes) written once.
std::vector<UiStep::Kind> kinds(const UiMesh& mesh) {
  std::vector<UiStep::Kind> k;
  for (const UiStep& s : mesh.steps) {
    if (k.empty() || k.back() != s.kind) k.push_back(s.kind);
  }
  return k;
}

std::vector<const UiStep*> stepsOf(const UiMesh& mesh, UiStep::Kind kind) {
  std::vector<const UiStep*> found;
  for (const UiStep& s : mesh.steps) {
    if (s.kind == kind) found.push_back(&s);
  }
  return found;
}

TEST(UiMesh, ABackdropCoversTheShapesAndTextBeforeIt) {
  using K = UiStep::Kind;
  UiItem readout = item(UiItem::Kind::Label, {0, 0, 200, 40});
  readout.layer = UiLayer::Hud;
  readout.text = "1:59";
  UiItem panel = item(UiItem::Kind::Panel, {300, 200, 400, 300});
  UiItem caption = item(UiItem::Kind::Label, {320, 220, 360, 40});
  caption.text = "Paused";
  const UiMesh mesh = tessellateUi({readout, panel, caption}, 1280, 720);
  // The read-out's pill and its text, then the panel, then the caption on it.
  const std::vector<K> expected = {K::Label, K::Shapes, K::Text, K::Label, K::Shapes, K::Text};
  ASSERT_EQ(kinds(mesh), expected);
  const std::vector<const UiStep*> labels = stepsOf(mesh, K::Label), shapes = stepsOf(mesh, K::Shapes);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(labels.front()->label.text, "1:59");
  EXPECT_EQ(labels.back()->label.text, "Paused");
  // The panel's own step holds it, and the pill's step does not reach it.
  const UiStep &pill = *shapes[0], &body = *shapes[1];
  EXPECT_EQ(body.first, pill.first + pill.count);
  EXPECT_EQ(body.first + body.count, mesh.shapes.vertexCount());
  EXPECT_TRUE(covers(mesh.shapes, {500, 350}, body.first, body.first + body.count));
  EXPECT_FALSE(covers(mesh.shapes, {500, 350}, pill.first, pill.first + pill.count));
  EXPECT_TRUE(covers(mesh.shapes, {30, 20}, pill.first, pill.first + pill.count));  // the pill, from the left
}

TEST(UiMesh, APictureIsDrawnBetweenTheShapesUnderAndOverIt) {
  using K = UiStep::Kind;
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 2;
  texture->rgba.assign(16, 255);
  UiItem bar = item(UiItem::Kind::Bar, {10, 10, 100, 20});
  bar.track = true;
  bar.fill = 0.5f;
  bar.sprite = Sprite::create(texture, {0, 0, 2, 2});
  UiItem lamp = item(UiItem::Kind::Icon, {200, 10, 40, 40});
  lamp.icon = UiIcon::Lights;
  const UiMesh mesh = tessellateUi({bar, lamp}, 1280, 720);
  const std::vector<K> expected = {K::Shapes, K::Picture, K::Shapes};
  ASSERT_EQ(kinds(mesh), expected);
  const UiStep& picture = mesh.steps[1];
  EXPECT_EQ(picture.sprite, bar.sprite);
  EXPECT_FLOAT_EQ(picture.rect.w, 50);  // filled halfway
  // The track under it is the first step's.
  EXPECT_TRUE(covers(mesh.shapes, {100, 20}, 0, mesh.steps[0].count));
}

// A read-out's pill is as wide as the font sets its text, plus its padding.
TEST(UiMesh, AReadoutsPillFollowsTheFontsWidth) {
  UiItem timer = item(UiItem::Kind::Label, {0, 0, 400, 60});
  timer.layer = UiLayer::Hud;
  timer.text = "0:42";
  timer.textSize = 20;
  timer.centred = true;
  for (float textWidth : {60.0f, 160.0f}) {
    SCOPED_TRACE(textWidth);
    const UiMesh mesh = tessellateUi({timer}, 1280, 720, [&](std::string_view, float) { return textWidth; });
    const float pill = textWidth + 20 * 1.4f, left = 200 - pill / 2;
    EXPECT_TRUE(covers(mesh.shapes, {left + 2, 30}));
    EXPECT_TRUE(covers(mesh.shapes, {left + pill - 2, 30}));
    EXPECT_FALSE(covers(mesh.shapes, {left - 2, 30}));
    EXPECT_FALSE(covers(mesh.shapes, {left + pill + 2, 30}));
  }
}

}  // namespace
}  // namespace pm::test
