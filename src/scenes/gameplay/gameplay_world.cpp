// The city, the police station, the city's edge, and the traffic.
#include <cmath>

#include "game/traffic/s_traffic_manager.h"
#include "game/traffic/traffic_prefabs.h"
#include "kits/minimap/minimap.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/common/city_palette.h"
#include "scenes/gameplay/city_edge.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm::gameplay {

Vec3 blockCentre(int bx, int bz) {
  return {(bx + 0.5f) * kBlock, 0, (bz + 0.5f) * kBlock};
}
Vec3 crossing(int bx, int bz) {
  return {bx * kBlock, 0, bz * kBlock};
}

namespace {
GameObject& boxModel(Engine& e, const std::string& name, ObjRef parent, Vec3 size, Color color) {
  return makeShape(e, name, parent, MeshShape::Box, size, color);
}

// The city's edge: a wall just outside the outer roads on all four sides, taller than a jump and
// thicker than a fast car moves in a physics step, so neither form can leave; and the net below.
void buildBorder(Engine& e, GameObject& city) {
  const float span = kBlocks * kBlock;
  const float out = kBlock / 2 - kBuilding / 2 + 2;  // past the outer road's far edge
  const float thick = 2, high = 3, solid = 8;        // a 3-high wall that stops everything to 8
  struct Side {
    const char* name;
    Vec3 centre, size;
  };
  const Side sides[] = {
      {"BorderSouth", {span / 2, 0, -out - thick / 2}, {span + 2 * out + 2 * thick, 0, thick}},
      {"BorderNorth", {span / 2, 0, span + out + thick / 2}, {span + 2 * out + 2 * thick, 0, thick}},
      {"BorderWest", {-out - thick / 2, 0, span / 2}, {thick, 0, span + 2 * out}},
      {"BorderEast", {span + out + thick / 2, 0, span / 2}, {thick, 0, span + 2 * out}},
  };
  for (const Side& side : sides) {
    GameObject& wall =
        boxModel(e, side.name, city.ref(), {side.size.x, high, side.size.z}, {0.72f, 0.7f, 0.66f, 1});
    wall.setTag("BulletCollide");
    wall.setPosition(side.centre + Vec3{0, high / 2, 0});
    BoxCollider& collider = wall.addComponent<BoxCollider>();
    collider.setSize({side.size.x, solid, side.size.z});
    collider.setCenter({0, (solid - high) / 2, 0});
  }
  CityEdge& net = city.addComponent<CityEdge>();
  net.roadGrid = kBlock;
  net.extent = span;
}

// The ground under the whole city: one flat box, painted with the roads and pavements.
void streets(Engine& e, GameObject& city) {
  GameObject& ground = e.createObject("Road", city.ref());
  ground.setTag("Roads");
  float span = kBlocks * kBlock;
  ground.setPosition({span / 2, -0.5f, span / 2});
  BoxCollider& floor = ground.addComponent<BoxCollider>();
  floor.setSize({span + 200, 1, span + 200});
  floor.setGround(true);  // flat everywhere: wheels and feet stand on a plane, Bullet's cheapest
  MeshRenderer& street = ground.addComponent<MeshRenderer>();
  street.shape = MeshShape::Box;
  street.size = {span + 200, 1, span + 200};
  street.material().color = {0.231f, 0.247f, 0.275f, 1};
  street.material().surface = Surface::Street;
  // Roads 10 wide on the block lines, pavements up to the buildings' walls.
  street.material().pattern = {kBlock, 5, (kBlock - kBuilding) / 2, span};
}

// A landmark: a white band with a lit sign over the door and red and blue lamps on the roof.
void stationLandmark(Engine& e, GameObject& city, Vec3 c, float height) {
  GameObject& sign = boxModel(e, "StationSign", city.ref(), {10, 1.6f, 0.3f}, {1, 1, 1, 1});
  sign.setPosition(c + Vec3{0, 5.5f, -(kBuilding / 2 + 0.2f)});
  sign.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
  for (int side : {-1, 1}) {
    GameObject& lamp = boxModel(e, "StationLamp", city.ref(), {1.2f, 1.2f, 1.2f},
                                side < 0 ? Color{1, 0.176f, 0.176f, 1} : Color{0.176f, 0.420f, 1, 1});
    lamp.setPosition(c + Vec3{side * 4.0f, height + 0.6f, -(kBuilding / 2 - 1)});
    lamp.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
  }
}

// The goal of mission 1: the station's forecourt across the whole street, both lanes and both
// pavements from wall to wall, as wide as the station, so nothing drives past it.
void stationGoal(Engine& e, GameObject& city, Vec3 c) {
  const float street = kBlock - kBuilding;
  const Vec3 forecourt = c + Vec3{0, 0, -(kBuilding / 2 + street / 2)};
  const Vec3 span{kBuilding, 4, street};
  GameObject& goal = e.createObject("L1_Complete", city.ref());
  goal.setTag("L1_Complete");
  MinimapBlip& blip = goal.addComponent<MinimapBlip>();
  blip.color = {1, 0.85f, 0.1f, 1};
  blip.goal = true;
  goal.setPosition(forecourt + Vec3{0, span.y / 2, 0});
  BoxCollider& trigger = goal.addComponent<BoxCollider>();
  trigger.setSize(span);
  trigger.setTrigger(true);
  // Its pad glows on the road, so the player sees where to stop.
  GameObject& pad = boxModel(e, "GoalMarker", city.ref(), {span.x, 0.04f, span.z}, {1, 0.85f, 0.1f, 1});
  pad.setPosition(forecourt + Vec3{0, 0.03f, 0});
  pad.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
}

// The building on block (bx, bz), or the police station one block in from the far corner. The
// same block gets the same height and colour on every run.
void block(Engine& e, GameObject& city, int bx, int bz) {
  bool station = bx == kBlocks - 2 && bz == kBlocks - 2;
  Vec3 c = blockCentre(bx, bz);
  unsigned k = static_cast<unsigned>(bx * 73 + bz * 151) * 2654435761u;
  float height = station ? 12.8f : 3.2f * static_cast<float>(3 + (k >> 8) % 10);
  GameObject& b = boxModel(
      e, station ? "PoliceStation" : "Building", city.ref(), {kBuilding, height, kBuilding},
      station ? Color{0.118f, 0.310f, 0.847f, 1} : kBuildingTones[(k >> 16) % kBuildingTones.size()]);
  MeshRenderer& look = *b.getComponent<MeshRenderer>();
  look.material().surface = Surface::Facade;
  look.material().pattern = {static_cast<float>(bx * kBlocks + bz), height, 0, 0};
  b.setTag("BulletCollide");
  b.setPosition(c + Vec3{0, height / 2, 0});
  b.addComponent<BoxCollider>().setSize({kBuilding, height, kBuilding});
  if (station) {
    stationLandmark(e, city, c, height);
    stationGoal(e, city, c);
  }
}
}  // namespace

void buildCity(Engine& e, Built& b) {
  GameObject& city = e.createObject("City");
  b.city = city.ref();
  streets(e, city);
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) block(e, city, bx, bz);
  }
  buildBorder(e, city);
}

namespace {
// Lanes 5.5 units out from the buildings, 2.5 either side of the road's middle: two loops sharing
// a road pass 5 apart.
constexpr float kLaneFromCentre = kBuilding / 2 + 5.5f;
constexpr int kCarNodesPerCorner = 4;
// Pavements 3.5 units out, their corners cut 3 units short of the square's: a walker heading for
// the next node early passes a corner with room to spare, keeps clear of the lane, and passes the
// spots 6 units from the road's middle where the missions' robots wait.
constexpr float kPavementFromCentre = kBuilding / 2 + 3.5f;
constexpr int kWalkNodesPerCorner = 2;
// City speed: a car stops from it well within its sensor's reach, and takes corners in its lane.
constexpr float kCitySpeed = 20;

// The `n`th traffic car, on a loop of the lanes round the block at `c`.
void trafficCar(Engine& e, GameObject& traffic, GameObject& block, Vec3 c, int n) {
  // Other traffic too: a car queues behind the one ahead (one coming the other way is passed), and
  // waits behind an enemy robot standing in its lane rather than pushing into it.
  const std::vector<std::string> sensorTags = {"Player", "Untagged", kTrafficTag, "Flesh"};
  const float h = kLaneFromCentre;
  const std::vector<Vec3> corners = {c + Vec3{-h, 0, -h}, c + Vec3{-h, 0, h}, c + Vec3{h, 0, h},
                                     c + Vec3{h, 0, -h}};
  const std::vector<Vec3> loop = roundedLoop(corners, h - kBuilding / 2, kCarNodesPerCorner);
  GameObject& path = layOutPath(e, "CarPath" + std::to_string(n), loop, traffic.ref());
  // Half-way along a side, heading for the next corner.
  const int side = n % 4;
  TrafficCarSetup s;
  s.path = path.ref();
  s.startNode = path.child(((side + 1) % 4) * kCarNodesPerCorner);
  const Vec3 from = corners[static_cast<size_t>(side)], to = corners[static_cast<size_t>((side + 1) % 4)];
  s.position = (from + to) * 0.5f + Vec3{0, s.body.rideHeight(), 0};
  s.rotation = Quat::lookRotation(to - from);
  s.sensorTags = sensorTags;
  s.maxSpeed = kCitySpeed;
  buildTrafficCar(e, s).gameObject().setParent(block.ref());
}

// The walk round the block at `c`'s pavements ("WalkPath`n`"), and on it a walker unless the city
// has `walking` of them already.
bool pedestrian(Engine& e, GameObject& traffic, GameObject& block, Vec3 c, int n, bool walking) {
  const float w = kPavementFromCentre;
  const std::vector<Vec3> corners = {c + Vec3{-w, 0, -w}, c + Vec3{w, 0, -w}, c + Vec3{w, 0, w},
                                     c + Vec3{-w, 0, w}};
  const std::vector<Vec3> walk = roundedLoop(corners, 3, kWalkNodesPerCorner);
  GameObject& path = layOutPath(e, "WalkPath" + std::to_string(n), walk, traffic.ref());
  if (!walking) return false;
  PedestrianSetup s;
  s.path = path.ref();
  const int side = n % 4;
  s.startNode = path.child(((side + 1) % 4) * kWalkNodesPerCorner);
  const Vec3 from = corners[static_cast<size_t>(side)], to = corners[static_cast<size_t>((side + 1) % 4)];
  s.position = (from + to) * 0.5f;  // the figure's feet
  s.rotation = Quat::lookRotation(to - from);
  buildPedestrian(e, s).gameObject().setParent(block.ref());
  return true;
}
}  // namespace

void buildTraffic(Engine& e, Built& b) {
  S_TrafficManager& zone = b.car->addComponent<S_TrafficManager>();
  zone.traffic_Radius = 120;
  GameObject& traffic = e.createObject("Traffic");
  int cars = 0, walkers = 0;
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
      Vec3 c = blockCentre(bx, bz);
      // A block's movers under one object, so that "Block3_4/Pedestrian" names one of them.
      GameObject& block =
          e.createObject("Block" + std::to_string(bx) + "_" + std::to_string(bz), traffic.ref());
      // Cars round every other block; pedestrians on every block.
      if ((bx * kBlocks + bz) % 2 == 0 && cars < 32) trafficCar(e, traffic, block, c, cars++);
      if (pedestrian(e, traffic, block, c, walkers, walkers < 64)) ++walkers;
    }
  }
}

}  // namespace pm::gameplay
