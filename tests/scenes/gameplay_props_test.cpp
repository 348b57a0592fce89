// The city's street furniture: lamp posts along every pavement and trees between them, all of it
// standing where nothing drives or walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "support/gameplay_fixture.h"

namespace pm::test {
namespace {

using gameplay::blockCentre;
using gameplay::kBlock;
using gameplay::kBlocks;
using gameplay::kBuilding;

class CityProps : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    start(10);
  }

  std::vector<ObjRef> named(const std::string& name) {
    std::vector<ObjRef> out;
    for (const ObjRef& ref : engine.allObjects()) {
      if (ref->name() == name && ref->activeInHierarchy()) out.push_back(ref);
    }
    return out;
  }
  // Each path's nodes in order, a closed loop.
  std::vector<std::vector<Vec3>> loops(const std::string& prefix) {
    std::vector<std::vector<Vec3>> out;
    for (const ObjRef& ref : engine.find("Traffic")->children()) {
      if (ref->name().rfind(prefix, 0) != 0) continue;
      std::vector<Vec3> nodes;
      for (const ObjRef& node : ref->children()) nodes.push_back(node->position());
      out.push_back(nodes);
    }
    return out;
  }
};

// Where a point is on its block: out from the block's centre along the nearer axis, and along it.
struct OnBlock {
  float out, along;
};
OnBlock onBlock(Vec3 p) {
  const float bx = std::clamp(std::floor(p.x / kBlock), 0.0f, kBlocks - 1.0f);
  const float bz = std::clamp(std::floor(p.z / kBlock), 0.0f, kBlocks - 1.0f);
  const Vec3 c = blockCentre(static_cast<int>(bx), static_cast<int>(bz));
  const float dx = std::abs(p.x - c.x), dz = std::abs(p.z - c.z);
  return {std::max(dx, dz), std::min(dx, dz)};
}

float flatDistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  p.y = a.y = b.y = 0;
  const Vec3 ab = b - a;
  const float len2 = ab.x * ab.x + ab.z * ab.z;
  const float t = len2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).z * ab.z) / len2, 0.0f, 1.0f) : 0;
  return (p - (a + ab * t)).length();
}

TEST_F(CityProps, LampsLineEveryPavementWithTreesBetween) {
  const float wall = kBuilding / 2, kerb = wall + 3;
  // Each block side (the station's forecourt aside) has its lamp, standing on the pavement.
  std::set<std::pair<int, int>> sides;  // block index, side
  for (const ObjRef& pole : named("LampPole")) {
    EXPECT_EQ(pole->parent()->parent()->name(), "Props");
    const Vec3 foot = pole->parent()->position();
    const OnBlock b = onBlock(foot);
    EXPECT_GT(b.out, wall) << "inside a building at " << foot.x << ", " << foot.z;
    EXPECT_LT(b.out, kerb) << "off the pavement at " << foot.x << ", " << foot.z;
    const int block = static_cast<int>(foot.x / kBlock) * kBlocks + static_cast<int>(foot.z / kBlock);
    const Vec3 c = blockCentre(block / kBlocks, block % kBlocks);
    const int side = std::abs(foot.x - c.x) > std::abs(foot.z - c.z) ? (foot.x > c.x) : 2 + (foot.z > c.z);
    sides.insert({block, side});
    // Its head glows high above the street.
    ObjRef head = pole->parent()->find("LampHead");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->getComponent<Renderer>()->material().surface, Surface::Glow);
    EXPECT_GT(head->position().y, 5);
  }
  // All but the station's forecourt and the four lamps round each crossing a mission starts on,
  // where the camera's first view of the street stays open.
  std::set<std::pair<float, float>> starts;
  for (const ObjRef& start : engine.find("Missions")->children()) {
    if (start->name().rfind("Level_Start_Point", 0) == 0)
      starts.insert({start->position().x, start->position().z});
  }
  ASSERT_FALSE(starts.empty());
  EXPECT_GE(sides.size(), kBlocks * kBlocks * 4 - 1 - 4 * starts.size());
  for (const ObjRef& lamp : named("Lamp")) {
    for (auto [x, z] : starts) EXPECT_GT(std::hypot(lamp->position().x - x, lamp->position().z - z), 10);
  }

  const std::vector<ObjRef> crowns = named("TreeCrown");
  EXPECT_GE(crowns.size(), static_cast<size_t>(kBlocks * kBlocks)) << "trees on many pavements";
  std::set<float> greens;
  for (const ObjRef& crown : crowns) greens.insert(crown->getComponent<Renderer>()->material().color.g);
  EXPECT_GE(greens.size(), 2u) << "crowns in more than one green";
  EXPECT_FALSE(named("Bench").empty());
  EXPECT_FALSE(named("Hydrant").empty());
}

// Nothing a car, a walker or the robot could run into stands on a road or in a lane or walkway,
// and the props stay scenery: no colliders that could stop the traffic or block a shot.
TEST_F(CityProps, NothingStandsOnARoadOrInATrafficPath) {
  const auto cars = loops("CarPath"), walkers = loops("WalkPath");
  ASSERT_FALSE(cars.empty());
  ASSERT_FALSE(walkers.empty());
  const float carHalfWidth = 0.9f, walkerRadius = 0.3f, margin = 0.3f;
  GameObject& props = *engine.find("City/Props");
  size_t checked = 0;
  for (const Ref<Renderer>& r : props.getComponentsInChildren<Renderer>()) {
    GameObject& g = r->gameObject();
    EXPECT_TRUE(g.getComponents<Collider>().empty()) << objectPath(g);
    EXPECT_TRUE(r->scenery) << objectPath(g) << " would still be drawn at low detail";
    const Vec3 at = g.position(), half = r->size * 0.5f;
    if (at.y - half.y > 3.5f) continue;  // overhead: a lamp's arm and head
    ++checked;
    // The footprint's corners and the middles of its edges.
    std::vector<Vec3> outline;
    for (float i : {-1.0f, 0.0f, 1.0f}) {
      for (float j : {-1.0f, 0.0f, 1.0f})
        outline.push_back(at + g.rotation().rotate({i * half.x, 0, j * half.z}));
    }
    for (const Vec3& p : outline) {
      const std::string where = objectPath(g) + " at " + std::to_string(p.x) + ", " + std::to_string(p.z);
      EXPECT_LT(onBlock(p).out, kBuilding / 2 + 3) << where << " is on a road";
      auto clearOf = [&](const std::vector<std::vector<Vec3>>& paths, float room) {
        for (const auto& loop : paths) {
          if (std::abs(loop[0].x - p.x) > kBlock || std::abs(loop[0].z - p.z) > kBlock) continue;  // far off
          for (size_t i = 0; i < loop.size(); ++i) {
            if (flatDistanceToSegment(p, loop[i], loop[(i + 1) % loop.size()]) <= room) return false;
          }
        }
        return true;
      };
      EXPECT_TRUE(clearOf(cars, carHalfWidth + margin)) << where << " is in a lane";
      EXPECT_TRUE(clearOf(walkers, walkerRadius + margin)) << where << " is on a walkway";
    }
  }
  EXPECT_GT(checked, 500u);

  // The station's goal is clear.
  GameObject& goal = *engine.find("City/L1_Complete");
  for (const ObjRef& lamp : named("Lamp")) EXPECT_GT(distance(lamp->position(), goal.position()), 8);
}

}  // namespace
}  // namespace pm::test
