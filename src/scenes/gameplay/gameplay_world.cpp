// The city, the police station, the projectile and effect templates, and the traffic.
#include <cmath>

#include "avatar/projectiles.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/shooter/enemy_ai.h"
#include "scenes/gameplay/city_edge.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "traffic/s_traffic_manager.h"
#include "traffic/traffic_prefabs.h"

namespace pm::gameplay {

Vec3 blockCentre(int bx, int bz) { return {(bx + 0.5f) * kBlock, 0, (bz + 0.5f) * kBlock}; }
Vec3 crossing(int bx, int bz) { return {bx * kBlock, 0, bz * kBlock}; }

namespace {
GameObject& boxModel(Engine& e, const std::string& name, ObjRef parent, Vec3 size, Color color) {
  GameObject& g = e.createObject(name, parent);
  MeshRenderer& r = g.addComponent<MeshRenderer>();
  r.shape = MeshShape::Box;
  r.size = size;
  r.material().color = color;
  return g;
}

// A little more than one physics step, so two steps' reaches overlap.
constexpr float kStepReach = static_cast<float>(Engine::kFixedStep) * 1.1f;

// A round in flight. `trail` (in its own axes) is how far it moves in a physics step when that is
// more than its size: a trigger rides on its body without a sweep, so a fast round also reaches
// back over the whole way it came in the step, and no hit zone slips between two steps.
GameObject& projectile(Engine& e, const char* name, float radius, Vec3 trail = {}) {
  GameObject& p = e.createObject(name);
  Rigidbody& rb = p.addComponent<Rigidbody>();
  rb.setMass(0.2f);
  rb.setUseGravity(false);
  if (trail.length() > 0) {
    BoxCollider& box = p.addComponent<BoxCollider>();
    Vec3 along = trail.normalized();
    box.setSize(Vec3{radius * 2, radius * 2, radius * 2} +
                Vec3{std::abs(trail.x), std::abs(trail.y), std::abs(trail.z)});
    box.setCenter(along * -(trail.length() / 2));
    box.setTrigger(true);
  } else {
    SphereCollider& s = p.addComponent<SphereCollider>();
    s.setRadius(radius);
    s.setTrigger(true);
  }
  MeshRenderer& r = p.addComponent<MeshRenderer>();
  r.shape = MeshShape::Sphere;
  r.size = Vec3::one() * (radius * 2);
  return p;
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
}  // namespace

void registerGameplayTemplates(Engine& engine, const Sounds& sounds) {
  engine.registerTemplate("Bullet", [](Engine& e) -> GameObject& {
    GameObject& b =
        projectile(e, "Bullet", 0.15f, {0, bullet::kSpeed * kStepReach, 0});  // flies along its up
    b.addComponent<bullet>().flare = Template{"Flare"};
    return b;
  });
  auto boom = sounds.explosion;
  engine.registerTemplate("Rocket", [boom](Engine& e) -> GameObject& {
    GameObject& m =
        projectile(e, "Rocket", 0.3f, {0, 0, MissileScript::kSpeed * kStepReach});  // along its forward
    MissileScript& script = m.addComponent<MissileScript>();
    script.MissileS = m.addComponent<AudioSource>().self<AudioSource>();
    script.MissileS->spatial = true;
    script.MissileExplosion = boom;
    GameObject& flare = e.createObject("flare", m.ref());
    flare.addComponent<MeshRenderer>().shape = MeshShape::Sphere;
    script.flare = flare.ref();
    return m;
  });
  auto effect = [](const char* name, float size, Color color) {
    return [=](Engine& e) -> GameObject& { return boxModel(e, name, {}, Vec3::one() * size, color); };
  };
  engine.registerTemplate("456", effect("456", 0.5f, {1, 0.8f, 0.3f, 1}));   // bullet impact
  engine.registerTemplate("123", effect("123", 4.0f, {1, 0.4f, 0.1f, 1}));   // missile explosion
  engine.registerTemplate("Flare", effect("Flare", 0.3f, {1, 1, 0.6f, 1}));  // spark on obstacles
  // An enemy's shot: a glowing orange round, slow enough to see and to step out of the way of.
  engine.registerTemplate("EnemyShot", [](Engine& e) -> GameObject& {
    GameObject& shot = projectile(e, "EnemyShot", 0.2f);
    shot.getComponent<MeshRenderer>()->material().color = {1, 0.54f, 0.12f, 1};
    shot.addComponent<EnemyShot>();
    return shot;
  });
  engine.registerTemplate("EnemyRagdoll", [](Engine& e) -> GameObject& {
    GameObject& r = boxModel(e, "EnemyRagdoll", {}, {1, 0.4f, 2}, {0.3f, 0.3f, 0.35f, 1});
    e.destroy(r.ref(), 10);
    return r;
  });
}

void buildCity(Engine& e, Built&) {
  GameObject& city = e.createObject("City");
  GameObject& ground = e.createObject("Road", city.ref());
  ground.setTag("Roads");
  float span = kBlocks * kBlock;
  ground.setPosition({span / 2, -0.5f, span / 2});
  ground.addComponent<BoxCollider>().setSize({span + 200, 1, span + 200});
  ground.addComponent<MeshRenderer>().shape = MeshShape::Box;
  ground.getComponent<MeshRenderer>()->size = {span + 200, 1, span + 200};
  ground.getComponent<MeshRenderer>()->material().color = {0.25f, 0.25f, 0.27f, 1};
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
      bool station = bx == kBlocks - 2 && bz == kBlocks - 2;
      Vec3 c = blockCentre(bx, bz);
      GameObject& b = boxModel(e, station ? "PoliceStation" : "Building", city.ref(), {kBuilding, 20, kBuilding},
                               station ? Color{0.2f, 0.3f, 0.8f, 1} : Color{0.55f, 0.5f, 0.45f, 1});
      b.setTag("BulletCollide");
      b.setPosition(c + Vec3{0, 10, 0});
      b.addComponent<BoxCollider>().setSize({kBuilding, 20, kBuilding});
      if (station) {
        // The goal of mission 1: the forecourt in front of the station, on the road.
        GameObject& goal = e.createObject("L1_Complete", city.ref());
        goal.setTag("L1_Complete");
        MinimapBlip& blip = goal.addComponent<MinimapBlip>();
        blip.color = {1, 0.85f, 0.1f, 1};
        blip.goal = true;
        goal.setPosition(c + Vec3{0, 1.5f, -(kBuilding / 2 + 4)});
        BoxCollider& trigger = goal.addComponent<BoxCollider>();
        trigger.setSize({10, 3, 6});
        trigger.setTrigger(true);
      }
    }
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
}  // namespace

void buildTraffic(Engine& e, Built& b) {
  registerTraffic(e);
  S_TrafficManager& zone = b.car->addComponent<S_TrafficManager>();
  zone.traffic_Radius = 120;
  GameObject& traffic = e.createObject("Traffic");
  // Other traffic too: a car queues behind the one ahead (one coming the other way is passed), and
  // waits behind an enemy robot standing in its lane rather than pushing into it.
  const std::vector<std::string> sensorTags = {"Player", "Untagged", kTrafficTag, "Flesh"};
  int cars = 0, walkers = 0;
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
      Vec3 c = blockCentre(bx, bz);
      int k = bx * kBlocks + bz;
      // A block's movers under one object, so that "Block3_4/Pedestrian" names one of them.
      GameObject& block =
          e.createObject("Block" + std::to_string(bx) + "_" + std::to_string(bz), traffic.ref());
      // Cars round every other block; pedestrians on every block.
      if (k % 2 == 0 && cars < 32) {
        const float h = kLaneFromCentre;
        const std::vector<Vec3> corners = {c + Vec3{-h, 0, -h}, c + Vec3{-h, 0, h}, c + Vec3{h, 0, h},
                                           c + Vec3{h, 0, -h}};
        const std::vector<Vec3> loop = roundedLoop(corners, h - kBuilding / 2, kCarNodesPerCorner);
        GameObject& path = layOutPath(e, "CarPath" + std::to_string(cars), loop, traffic.ref());
        // Half-way along a side, heading for the next corner.
        const int side = cars % 4;
        TrafficCarSetup s;
        s.path = path.ref();
        s.startNode = path.child(((side + 1) % 4) * kCarNodesPerCorner);
        const Vec3 from = corners[static_cast<size_t>(side)],
                   to = corners[static_cast<size_t>((side + 1) % 4)];
        s.position = (from + to) * 0.5f + Vec3{0, s.body.rideHeight(), 0};
        s.rotation = Quat::lookRotation(to - from);
        s.sensorTags = sensorTags;
        s.maxSpeed = kCitySpeed;
        buildTrafficCar(e, s).gameObject().setParent(block.ref());
        ++cars;
      }
      const float w = kPavementFromCentre;
      const std::vector<Vec3> corners = {c + Vec3{-w, 0, -w}, c + Vec3{w, 0, -w}, c + Vec3{w, 0, w},
                                         c + Vec3{-w, 0, w}};
      const std::vector<Vec3> walk = roundedLoop(corners, 3, kWalkNodesPerCorner);
      GameObject& path = layOutPath(e, "WalkPath" + std::to_string(walkers), walk, traffic.ref());
      if (walkers < 64) {
        PedestrianSetup s;
        s.path = path.ref();
        const int side = walkers % 4;
        s.startNode = path.child(((side + 1) % 4) * kWalkNodesPerCorner);
        const Vec3 from = corners[static_cast<size_t>(side)],
                   to = corners[static_cast<size_t>((side + 1) % 4)];
        s.position = (from + to) * 0.5f;  // the figure's feet
        s.rotation = Quat::lookRotation(to - from);
        buildPedestrian(e, s).gameObject().setParent(block.ref());
        ++walkers;
      }
    }
  }
}

}  // namespace pm::gameplay
