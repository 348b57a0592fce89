// Driving in the built city: the vehicle camera keeps the car in view and stays out of the
// buildings round every corner, the robot's camera out of the wall behind it, and mission 1 ends
// wherever the car crosses the station's forecourt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/avatar/robot_convert.h"
#include "game/traffic/traffic_prefabs.h"
#include "kits/vehicle/mobile_controls.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/draw_list.h"
#include "platform/ui/button.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

using gameplay::crossing;

class CityDrive : public ::testing::Test {
 protected:
  CityDrive() {
    resetGameClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameContent(engine);
    registerGameplayScene(engine);
  }
  ~CityDrive() override { resetGameClassState(); }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
  Engine engine;
};

struct Box {
  std::string name;
  Vec3 low, high;
};

// Every solid, unmoving box of the city (buildings, the station, the border walls).
std::vector<Box> buildings(const Engine& engine) {
  std::vector<Box> out;
  for (const Ref<BoxCollider>& c : engine.findObjectsOfType<BoxCollider>()) {
    const GameObject& g = c->gameObject();
    if (c->isTrigger() || c->attachedRigidbody() || g.tag() != "BulletCollide") continue;
    const Vec3 centre = g.position() + c->center(), half = c->size() * 0.5f;
    out.push_back({g.name(), centre - half, centre + half});
  }
  return out;
}

// The name of the box the point is in; empty when it is in none.
std::string containing(const std::vector<Box>& boxes, Vec3 p) {
  for (const Box& b : boxes) {
    if (p.x > b.low.x && p.x < b.high.x && p.y > b.low.y && p.y < b.high.y && p.z > b.low.z && p.z < b.high.z)
      return b.name;
  }
  return "";
}

// Loops round the ring road at the city's edge, round the blocks of mission 1's way to the
// station and tight round one block's walls, both ways round: the camera swings wide of every kind
// of corner, towards the border walls and into the buildings; and backing round that block, with
// the camera's arm pointing into every wall it passes.
TEST_F(CityDrive, TheCameraIsNeverInABuildingAndTheCarNeverHiddenRoundTheCorners) {
  engine.loadSceneNow(0);  // no mission stored: time runs
  seconds(0.5);
  GameObject& car = *engine.find("Car");
  car.getComponent<Rigidbody>()->setKinematic(true);
  const std::vector<Box> solid = buildings(engine);
  ASSERT_GT(solid.size(), 60u);
  const int n = gameplay::kBlocks;
  // Hugging one block's walls on the pavement, 2.5 m out: the tightest corners there are.
  const Vec3 block = gameplay::blockCentre(3, 3);
  const float hug = gameplay::kBuilding / 2 + 2.5f;
  const std::vector<std::vector<Vec3>> squares = {
      {crossing(0, 0), crossing(0, n), crossing(n, n), crossing(n, 0)},
      {crossing(1, 1), crossing(1, 6), crossing(6, 6), crossing(6, 1)},
      {block + Vec3{-hug, 0, -hug}, block + Vec3{-hug, 0, hug}, block + Vec3{hug, 0, hug},
       block + Vec3{hug, 0, -hug}},
  };
  int samples = 0;
  for (size_t k = 0; k < squares.size() * 2 + 1; ++k) {
    const auto& square = squares[std::min(k / 2, squares.size() - 1)];
    const bool clockwise = k % 2 == 0;
    // Last, backing round the block: the arm points the way the car goes, into every wall.
    const bool backwards = k == squares.size() * 2;
    {
      std::vector<Vec3> corners = square;
      if (!clockwise) std::reverse(corners.begin(), corners.end());
      const std::vector<Vec3> loop = roundedLoop(corners, 2.5f, 8);
      // 15 m/s along the loop (6 backing), the car's nose along the way or against it.
      const float kStep = (backwards ? 6.0f : 15.0f) / 60;
      size_t next = 1;
      Vec3 at = loop[0];
      car.setPosition(at + Vec3{0, 0.8f, 0});
      for (int frame = 0; next <= loop.size(); ++frame) {
        const Vec3 to = loop[next % loop.size()];
        Vec3 way = to - at;
        if (way.length() <= kStep) {
          at = to;
          ++next;
          continue;
        }
        way = way.normalized();
        at = at + way * kStep;
        car.setPosition(at + Vec3{0, 0.8f, 0});
        car.setRotation(Quat::lookRotation(backwards ? way * -1.0f : way));
        engine.runFrame();
        if (frame % 12 != 0) continue;
        ++samples;
        const DrawList list = buildDrawList(engine, 1280, 720);
        const Vec3 eye = list.camera.eye;
        ASSERT_EQ(containing(solid, eye), "") << "the car at (" << at.x << ", " << at.z << ")";
        ASSERT_TRUE(isDrawn(list, *car.find("RobotCar")))
            << "the car's body is hidden at (" << at.x << ", " << at.z << ")";
      }
    }
  }
  // Backed up to a wall: the camera's place behind the car is inside it.
  const Vec3 station = gameplay::blockCentre(6, 6);
  struct Parked {
    Vec3 at, facing;
  };
  const Parked parked[] = {
      {station + Vec3{0, 0, -(gameplay::kBuilding / 2 + 3.5f)}, {0, 0, -1}},
      {block + Vec3{gameplay::kBuilding / 2 + 3.5f, 0, 5}, {1, 0, 0}},
      {crossing(4, 0) + Vec3{0, 0, -4}, {0, 0, 1}},  // the border wall behind
  };
  for (const Parked& p : parked) {
    car.setPosition(p.at + Vec3{0, 0.8f, 0});
    car.setRotation(Quat::lookRotation(p.facing));
    for (int frame = 0; frame < 30; ++frame) {
      engine.runFrame();
      const DrawList list = buildDrawList(engine, 1280, 720);
      const Vec3 eye = list.camera.eye;
      ASSERT_EQ(containing(solid, eye), "") << "the car parked at (" << p.at.x << ", " << p.at.z << ")";
      ASSERT_TRUE(isDrawn(list, *car.find("RobotCar")));
    }
  }
  EXPECT_GT(samples, 250);
}

// The robot with its back to the station's wall: its shoulder camera comes in front of the wall.
TEST_F(CityDrive, TheRobotsCameraStaysOutOfTheWallBehindIt) {
  engine.loadSceneNow(0);
  seconds(0.5);
  engine.find("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
  seconds(2.5);
  GameObject& player = *engine.find("Robotplayer");
  GameObject& camera = *engine.find("InnerRobot_third");
  ASSERT_TRUE(camera.activeInHierarchy());
  const Vec3 station = gameplay::blockCentre(6, 6);
  player.setPosition(station + Vec3{0, 0.2f, -(gameplay::kBuilding / 2 + 1.5f)});
  player.setRotation(Quat::lookRotation({0, 0, -1}));
  seconds(0.5);
  EXPECT_EQ(containing(buildings(engine), camera.position()), "");
  EXPECT_LT(camera.position().z, station.z - gameplay::kBuilding / 2) << "in front of the wall";
  // In the open it sits where it was put, over the shoulder.
  player.setPosition(crossing(4, 4) + Vec3{0, 0.2f, 0});
  seconds(0.5);
  const float shoulder = Vec3{1.3f, 2.8f, -4.6f}.length();
  EXPECT_NEAR(distance(camera.position(), player.position()), shoulder, 0.3f);
}

// The lane away from the station, heading east: the forecourt reaches across it.
TEST_F(CityDrive, DrivingEastOnTheNearLaneIntoTheForecourtCompletesMissionOne) {
  engine.settings().setInt("LevelNo", 1);
  engine.loadSceneNow(0);
  seconds(2);
  engine.find("Objective/OK")->getComponent<Button>()->click();
  seconds(0.5);
  GameObject& car = *engine.find("Car");
  const Vec3 station = gameplay::blockCentre(6, 6);
  car.setPosition({station.x - 30, 0.8f, crossing(6, 6).z - 2.5f});
  car.setRotation(Quat::lookRotation(Vec3::right()));
  car.getComponent<MobileControls>()->GasDown();
  for (int frame = 0; frame < 8 * 60 && engine.settings().getInt("UnlockLevels") != 2; ++frame)
    engine.runFrame();
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 2);
  EXPECT_LT(car.position().z, crossing(6, 6).z) << "it stayed on its lane";
  seconds(2.1);
  EXPECT_TRUE(engine.find("LevelCompleteDialouge"));
}

}  // namespace
}  // namespace pm::test
