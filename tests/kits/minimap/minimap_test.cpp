// The minimap lays itself out in the HUD and shows what carries a blip around its target.
#include "kits/minimap/minimap.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

TEST(MinimapWidget, ShowsTheBlipsAroundItsTargetInTheHud) {
  Engine engine;
  GameObject& car = engine.createObject("Car");
  car.setPosition({100, 0, 100});
  GameObject& map = engine.createObject("Minimap");
  map.addComponent<Minimap>().target = car.ref();
  map.addComponent<Compass>().target = car.ref();
  auto blip = [&](const char* name, Vec3 at, Color c) -> MinimapBlip& {
    GameObject& g = engine.createObject(name);
    g.setPosition(at);
    MinimapBlip& b = g.addComponent<MinimapBlip>();
    b.color = c;
    return b;
  };
  blip("Ahead", {100, 0, 110}, Color::red());  // 10 units north of the car: up on the map
  blip("Far", {100, 0, 200}, Color::red());    // off the 60-unit map
  blip("Off", {101, 0, 100}, Color::red()).setEnabled(false);

  std::vector<UiItem> items = layoutUi(engine, 1280, 720);
  const UiItem* m = nullptr;
  const UiItem* compass = nullptr;
  for (const UiItem& it : items) {
    if (it.kind == UiItem::Kind::Minimap) m = &it;
    if (it.kind == UiItem::Kind::Compass) compass = &it;
  }
  ASSERT_TRUE(m && compass);
  EXPECT_EQ(m->layer, UiLayer::Hud);
  EXPECT_GE(compass->rect.x, m->rect.x + m->rect.w) << "the compass sits beside the map";
  ASSERT_EQ(m->dots.size(), 1u) << "the blip in range; the target is the arrow in the middle";
  const UiDot& ahead = m->dots[0];
  EXPECT_EQ(ahead.color, Color::red());
  EXPECT_FLOAT_EQ(ahead.x, m->rect.x + m->rect.w / 2);
  EXPECT_NEAR(ahead.y, m->rect.y + m->rect.h / 2 - 10 * m->rect.h / 60, 1e-3);

  // The target's arrow turns with it: clockwise from north, as the compass reads.
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    car.setRotation(Quat::euler(0, yaw, 0));
    for (const UiItem& it : layoutUi(engine, 1280, 720)) {
      if (it.kind == UiItem::Kind::Minimap || it.kind == UiItem::Kind::Compass) {
        EXPECT_NEAR(it.heading, yaw, 0.01f) << uiKindName(it.kind) << ", yaw " << yaw;
      }
    }
  }
}

}  // namespace
}  // namespace pm::test
