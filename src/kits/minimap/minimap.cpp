/*
 * Lays out a square north-up map centred on its target, and a compass beside it. Both take their
 * place from the same rectangle helper and their bearings from the same heading helper, so they
 * stay aligned without knowing each other. The map scales roads and blips from world units to
 * screen units, cuts roads at its border and turns an off-map goal into an edge arrow.
 */
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace pm {

PM_DEFINE_COMPONENT(Minimap, ::pm::UiWidget, [](auto&) {})
PM_DEFINE_COMPONENT(MinimapBlip, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(Compass, ::pm::UiWidget, [](auto&) {})

namespace {
constexpr float kMargin = kUiSafeMargin, kGap = 10;

// Under the control-scheme button, inside the safe margin.
UiRect mapRect(const UiView& view) {
  float side = 200 * view.scale;
  return {view.safe.x + kMargin * view.scale, 92 * view.scale, side, side};
}

// Clips the segment to the square of half-side h round the origin (Liang-Barsky); false when
// nothing of it is inside.
bool clip(float& x0, float& y0, float& x1, float& y1, float h) {
  // t0 and t1 bound the part of the segment still inside, and each edge narrows them. From (-10,
  // 0) to (10, 0) with h = 5 they end at 0.25 and 0.75, giving x from -5 to 5.
  float t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const float p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 + h, h - x0, y0 + h, h - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: wholly outside it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    float t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  float ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = ax, y0 = ay, x1 = bx, y1 = by;
  return true;
}
}  // namespace

// Degrees clockwise from north (+z) of where the object faces.
static float headingOf(const GameObject& g) {
  // East (+x) is 90; west comes out as -90 and is returned as 270.
  Vec3 f = g.forward();
  float deg = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  return deg < 0 ? deg + 360 : deg;
}

void Minimap::layout(const UiView& view, std::vector<UiItem>& out) const {
  UiItem item;
  item.kind = UiItem::Kind::Minimap;
  item.object = gameObject().ref();
  item.rect = mapRect(view);
  item.color = {0.05f, 0.08f, 0.1f, 0.75f};
  const float side = item.rect.w, half = side / 2;
  const float cx = item.rect.x + half, cy = item.rect.y + half;
  GameObject* t = target.get();
  Vec3 centre = t ? t->position() : Vec3{};
  // Zoom is the number of world units across the map; the floor of 1 avoids dividing by zero.
  float perUnit = side / std::max(zoom, 1.0f);
  // North (+z) is up on the map.
  auto mapped = [&](Vec3 at, float& x, float& y) {
    x = (at.x - centre.x) * perUnit, y = -(at.z - centre.z) * perUnit;
  };
  for (const MinimapRoad& r : roads) {
    float x0, y0, x1, y1;
    mapped(r.a, x0, y0), mapped(r.b, x1, y1);
    if (clip(x0, y0, x1, y1, half))
      item.lines.push_back({cx + x0, cy + y0, cx + x1, cy + y1, std::max(1.0f, r.width * perUnit)});
  }
  bool goalOnMap = false;
  float nearest = 1e30f;
  for (const Component* c : view.engine.componentsOf<MinimapBlip>()) {
    auto* blip = static_cast<const MinimapBlip*>(c);
    if (!blip->enabled() || !blip->gameObject().activeInHierarchy()) continue;
    float x, y;
    mapped(blip->gameObject().position(), x, y);
    if (std::abs(x) <= half && std::abs(y) <= half) {
      item.dots.push_back({cx + x, cy + y, blip->color});
      goalOnMap = goalOnMap || blip->goal;
    } else if (blip->goal && x * x + y * y < nearest) {
      // Among goals off the map, the nearest sets the arrow.
      nearest = x * x + y * y;
      float deg = std::atan2(x, -y) * 180.0f / 3.14159265f;
      item.arrow = deg < 0 ? deg + 360 : deg;
    }
  }
  // Applied after the loop because a goal on the map cancels the arrow whatever order the blips
  // come in.
  if (goalOnMap) item.arrow = -1;
  item.heading = t ? headingOf(*t) : 0;
  out.push_back(std::move(item));
}

float Compass::heading() const {
  const GameObject* t = target.get();
  // The camera replaces the target only when there is one; with neither, the heading is 0.
  if (followView) {
    if (const Camera* view = frameCamera(engine())) t = &view->gameObject();
  }
  return t ? headingOf(*t) : 0;
}

void Compass::layout(const UiView& view, std::vector<UiItem>& out) const {
  UiRect map = mapRect(view);
  UiItem item;
  item.kind = UiItem::Kind::Compass;
  item.object = gameObject().ref();
  float r = 36 * view.scale;
  item.rect = {map.x + map.w + kGap, map.y, 2 * r, 2 * r};
  item.color = {0.05f, 0.08f, 0.1f, 0.75f};
  item.heading = heading();
  out.push_back(std::move(item));
}

}  // namespace pm
