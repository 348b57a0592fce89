// The arrow on the view that leads to the goal: over it while it is in sight, pinned to the
// screen's edge towards it while it is not, always with the distance from the player.
#include "kits/minimap/goal_arrow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_style.h"

namespace pm::test {
namespace {

TEST(GoalArrow, PointsAtTheGoalOverItOrFromTheEdgeTowardsIt) {
  struct Case {
    const char* name;
    Vec3 goal;
    bool onScreen;
    float turn;  // degrees clockwise from up
    const char* distance;
  };
  // The camera at the player, 1.5 up, looking north (+z); the player 10 m south of it.
  const Case cases[] = {
      {"ahead: over it, pointing down", {0, 0, 60}, true, 180, "70 m"},
      {"to the right: the right edge", {300, 0, 20}, false, 90, "301 m"},
      {"to the left: the left edge", {-300, 0, 20}, false, -90, "301 m"},
      {"behind: the bottom edge", {0, 0, -80}, false, 180, "70 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& eye = engine.createObject("Camera");
    eye.setPosition({0, 1.5f, 0});
    Camera& camera = eye.addComponent<Camera>();
    camera.main = true;
    GameObject& player = engine.createObject("Player");
    player.setPosition({0, 0, -10});
    GameObject& goal = engine.createObject("Goal");
    goal.setPosition(c.goal);
    GameObject& hud = engine.createObject("Hud");
    Minimap& map = hud.addComponent<Minimap>();
    map.target = player.ref();
    GoalArrow& arrow = hud.addComponent<GoalArrow>();
    arrow.goal = goal.ref();
    arrow.map = map.self<Minimap>();
    const UiItem* found = nullptr;
    const std::vector<UiItem> items = layoutUi(engine, 1280, 720);
    for (const UiItem& it : items) {
      if (it.icon == UiIcon::Arrow) found = &it;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, c.distance);
    EXPECT_NEAR(found->turn, c.turn, 1);
    const float x = found->rect.x + found->rect.w / 2, y = found->rect.y + found->rect.h / 2;
    EXPECT_TRUE(x > 0 && x < 1280 && y > 0 && y < 720) << "on the screen, at " << x << ", " << y;
    const bool atEdge = std::abs(x - 640) > 640 * 0.7f || std::abs(y - 360) > 360 * 0.7f;
    EXPECT_EQ(atEdge, !c.onScreen) << "at " << x << ", " << y;
    if (c.onScreen) {
      EXPECT_NEAR(x, 640, 1) << "straight ahead";
    }
  }
}

TEST(GoalArrow, WithoutAGoalOrACameraItShowsNothing) {
  Engine engine;
  GameObject& hud = engine.createObject("Hud");
  GoalArrow& arrow = hud.addComponent<GoalArrow>();
  EXPECT_TRUE(layoutUi(engine, 1280, 720).empty());
  arrow.goal = engine.createObject("Goal").ref();
  EXPECT_TRUE(layoutUi(engine, 1280, 720).empty()) << "no camera";
  EXPECT_EQ(GoalArrow::distanceText(std::nanf("")), "0 m");
  EXPECT_EQ(GoalArrow::distanceText(12.6f), "13 m");
}

}  // namespace
}  // namespace pm::test
