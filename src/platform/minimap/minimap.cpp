/*
 * Turns the map and the compass into one UI item each. Both are placed from the same rectangle, so
 * the compass stays beside the map at any view scale. The map's dots are gathered afresh on each
 * layout.
 */
#include "platform/minimap/minimap.h"

#include <cmath>

namespace pm {

PM_DEFINE_COMPONENT(Minimap, ::pm::UiWidget, [](auto&) {})
PM_DEFINE_COMPONENT(MinimapBlip, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(Compass, ::pm::UiWidget, [](auto&) {})

namespace {
constexpr float kMargin = 16, kGap = 8;

UiRect mapRect(const UiView& view) {
  float side = 200 * view.scale;
  return {kMargin, 88 * view.scale, side, side};
}
}  // namespace

void Minimap::layout(const UiView& view, std::vector<UiItem>& out) const {
  UiItem item;
  item.kind = UiItem::Kind::Minimap;
  item.object = gameObject().ref();
  item.rect = mapRect(view);
  item.color = {0.05f, 0.08f, 0.1f, 0.75f};
  const float side = item.rect.w;
  GameObject* t = target.get();
  Vec3 centre = t ? t->position() : Vec3{};
  // At scale 1 and zoom 60 a world unit spans 200 / 60 = 3.3, so blips over 30 units off along
  // either axis are dropped. The floor of 1 rules out division by zero.
  float perUnit = side / std::max(zoom, 1.0f);
  auto dot = [&](Vec3 at, Color col) {
    // World +z points up the map, while screen y grows downwards.
    float dx = (at.x - centre.x) * perUnit, dy = -(at.z - centre.z) * perUnit;
    if (std::abs(dx) > side / 2 || std::abs(dy) > side / 2) return;
    item.dots.push_back({item.rect.x + side / 2 + dx, item.rect.y + side / 2 + dy, col});
  };
  for (const Component* c : view.engine.allComponents()) {
    auto* blip = dynamic_cast<const MinimapBlip*>(c);
    if (blip && blip->enabled() && blip->gameObject().activeInHierarchy())
      dot(blip->gameObject().position(), blip->color);
  }
  // Without a target this marks the world origin.
  dot(centre, {0.2f, 0.6f, 1, 1});
  out.push_back(std::move(item));
}

float Compass::heading() const {
  GameObject* t = target.get();
  if (!t) return 0;
  Vec3 f = t->forward();
  // x goes first so that +z gives 0 and +x gives 90; facing -x yields -90, returned as 270.
  float deg = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  return deg < 0 ? deg + 360 : deg;
}

void Compass::layout(const UiView& view, std::vector<UiItem>& out) const {
  UiRect map = mapRect(view);
  UiItem item;
  item.kind = UiItem::Kind::Compass;
  item.object = gameObject().ref();
  float r = 36 * view.scale + 8;
  item.rect = {map.x + map.w + kGap, map.y, 2 * r, 2 * r};
  item.color = {0.05f, 0.08f, 0.1f, 0.75f};
  item.heading = heading();
  out.push_back(std::move(item));
}

}  // namespace pm
