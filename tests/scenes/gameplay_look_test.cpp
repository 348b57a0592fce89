// The city as the renderer is asked to paint it, read from the draw list of the mission's first
// frame: street paint on the ground, windows on the buildings, a landmark station, a police car
// that is more than a box.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/channel/ad_empty.h"
#include "mission/level_managers.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/render/draw_list.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace pm::test {
namespace {

class GameplayLook : public ::testing::Test {
 protected:
  void SetUp() override {
    AdEmpty::ResetClassState();
    LevelManagers::ResetClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameplayScene(engine);
    engine.settings().setInt("LevelNo", 1);
    engine.loadSceneNow(0);
    engine.runFrame();
  }
  void TearDown() override {
    AdEmpty::ResetClassState();
    LevelManagers::ResetClassState();
  }
  // Every object in the city, wherever the camera looks.
  std::vector<DrawItem> everything() {
    std::vector<DrawItem> items;
    for (const ObjRef& ref : engine.allObjects()) {
      Ref<Renderer> r = ref->getComponent<Renderer>();
      if (!r || !ref->activeInHierarchy() || !r->enabled()) continue;
      DrawItem item;
      item.path = objectPath(*ref);
      item.material = r->materials.empty() ? Material{} : r->materials.front();
      items.push_back(item);
    }
    return items;
  }
  Engine engine;
};

TEST_F(GameplayLook, TheCityIsPaintedNotBlank) {
  std::set<float> heights;
  int facades = 0, street = 0, glowing = 0;
  for (const DrawItem& item : everything()) {
    const Material& m = item.material;
    if (item.path == "City/Building" || item.path == "City/PoliceStation") {
      EXPECT_EQ(m.surface, Surface::Facade) << item.path;
      ++facades;
      heights.insert(m.pattern[1]);
    }
    if (item.path == "City/Road") {
      ++street;
      EXPECT_EQ(m.surface, Surface::Street);
      // Roads on the block lines, narrower than the gap between buildings.
      EXPECT_GT(m.pattern[0], 0);
      EXPECT_GT(m.pattern[2], m.pattern[1]);
    }
    if (m.surface == Surface::Glow && item.path.rfind("City/", 0) == 0) ++glowing;
  }
  EXPECT_EQ(facades, 64);
  EXPECT_GE(heights.size(), 5u) << "buildings of varied heights";
  EXPECT_EQ(street, 1);
  EXPECT_GE(glowing, 3) << "the station's sign, its roof lamps and the goal's pad";
}

TEST_F(GameplayLook, ThePoliceCarIsDrawnWithItsPartsFromBehind) {
  DrawList list = buildDrawList(engine, 1280, 720);
  std::set<std::string> drawn;
  for (const DrawItem& item : list.items) drawn.insert(item.path);
  for (const char* part : {"Car/RobotCar/Mesh", "Car/Cabin", "Car/CarSoundon/LightBar", "Car/TailLamp", "City/Road"}) {
    EXPECT_TRUE(drawn.count(part)) << part << " is not in the first frame's draw list";
  }
}

}  // namespace
}  // namespace pm::test
