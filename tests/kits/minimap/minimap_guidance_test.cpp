// The minimap's guidance: the roads around its target, clipped to the map, an arrow at its edge
// towards a goal off the map; and a compass that turns with the view.
#include <gtest/gtest.h>

#include "kits/minimap/minimap.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace pm::test {
namespace {

// The member order matters: engine is declared first because car and mapObject are created from it
// in their initialisers, before the constructor body runs.
struct MapFixture {
  MapFixture() {
    car.setPosition({0, 0, 0});
    map = &mapObject.addComponent<Minimap>();
    map->target = car.ref();
    map->zoom = 100;  // 50 units each way
  }
  // Lays the UI out afresh on each call and returns a reference into items, so a later call
  // invalidates the earlier result. Items is a member so that the reference outlives the call.
  const UiItem& laidOut() {
    items = layoutUi(engine, 1280, 720);
    for (const UiItem& it : items) {
      if (it.kind == UiItem::Kind::Minimap) return it;
    }
    throw std::runtime_error("no minimap");
  }
  GameObject& goal(Vec3 at) {
    GameObject& g = engine.createObject("Goal");
    g.setPosition(at);
    g.addComponent<MinimapBlip>().goal = true;
    return g;
  }
  Engine engine;
  GameObject& car = engine.createObject("Car");
  GameObject& mapObject = engine.createObject("Minimap");
  Minimap* map = nullptr;
  std::vector<UiItem> items;
};

TEST(MinimapGuidance, RoadsAreClippedToTheMap) {
  MapFixture f;
  f.map->roads = {{{-500, 0, 10}, {500, 0, 10}, 8},    // east-west, 10 north of the car: across the map
                  {{200, 0, -500}, {200, 0, 500}, 8},  // 200 east: off the map
                  {{-20, 0, -20}, {20, 0, -20}, 8}};   // short, wholly on the map
  const UiItem& m = f.laidOut();
  ASSERT_EQ(m.lines.size(), 2u) << "the road off the map is left out";
  // The car is at the origin and so at the map's centre. The map's width covers 100 units, and
  // screen y grows downwards, so a road at z = 10 is drawn 10 * perUnit above cy.
  const float perUnit = m.rect.w / 100, cx = m.rect.x + m.rect.w / 2, cy = m.rect.y + m.rect.h / 2;
  const UiItem::Line& across = m.lines[0];
  EXPECT_NEAR(std::min(across.x0, across.x1), m.rect.x, 1e-3) << "cut at the map's edges";
  EXPECT_NEAR(std::max(across.x0, across.x1), m.rect.x + m.rect.w, 1e-3);
  EXPECT_NEAR(across.y0, cy - 10 * perUnit, 1e-3) << "north is up";
  EXPECT_NEAR(across.width, 8 * perUnit, 1e-3);
  // The road off the map leaves no gap in the list, so the third road is at index 1.
  const UiItem::Line& shortRoad = m.lines[1];
  EXPECT_NEAR(shortRoad.x0, cx - 20 * perUnit, 1e-3) << "a road on the map keeps its ends";
  EXPECT_NEAR(shortRoad.y1, cy + 20 * perUnit, 1e-3);
}

TEST(MinimapGuidance, AnArrowPointsAtTheNearestGoalOffTheMap) {
  struct Case {
    const char* what;
    std::vector<Vec3> goals;
    float arrow;  // degrees clockwise from up; -1 none
  };
  // West at 300 units beats north at 900, giving 270. A goal at (10, 10) lies within the 50 units
  // shown, and it suppresses the arrow even though another goal is off the map.
  const Case cases[] = {
      {"east", {{300, 0, 0}}, 90},
      {"south", {{0, 0, -300}}, 180},
      {"north-west", {{-300, 0, 300}}, 315},
      {"the nearest of two", {{0, 0, 900}, {-300, 0, 0}}, 270},
      {"one on the map: no arrow", {{10, 0, 10}, {300, 0, 0}}, -1},
      {"no goal at all", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case, so goals do not pile up from one to the next.
    MapFixture f;
    for (Vec3 at : c.goals) f.goal(at);
    EXPECT_NEAR(f.laidOut().arrow, c.arrow, 1e-3);
  }
}

TEST(MinimapGuidance, TheCompassTurnsWithTheView) {
  Engine engine;
  GameObject& car = engine.createObject("Car");
  GameObject& eye = engine.createObject("Camera");
  eye.addComponent<Camera>().main = true;
  eye.setRotation(Quat::euler(0, 90, 0));  // looking east
  Compass& compass = engine.createObject("Minimap").addComponent<Compass>();
  compass.target = car.ref();
  // The car is unrotated while the camera looks east, so 0 here and 90 below tell the two sources
  // apart.
  EXPECT_NEAR(compass.heading(), 0, 1e-3) << "by default it follows the target";
  compass.followView = true;
  EXPECT_NEAR(compass.heading(), 90, 1e-3);
  eye.setRotation(Quat::euler(0, -45, 0));
  // A yaw of -45 is reported as 360 - 45 = 315, not as a negative angle.
  EXPECT_NEAR(compass.heading(), 315, 1e-3);
}

}  // namespace
}  // namespace pm::test
