// The city, the police station, the projectile and effect templates, and the traffic.
#include <cmath>

#include "avatar/projectiles.h"
#include "platform/engine/engine.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/explosion.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/shooter/enemy_ai.h"
#include "scenes/common/city_palette.h"
#include "scenes/gameplay/city_edge.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "traffic/blast_toss.h"
#include "traffic/s_traffic_manager.h"
#include "traffic/traffic_prefabs.h"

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
  const WeaponRow& gun = weapon(Weapon::Gun);
  engine.registerTemplate(gun.projectile, [name = gun.projectile](Engine& e) -> GameObject& {
    GameObject& b = projectile(e, name, 0.15f, {0, bullet::kSpeed * kStepReach, 0});  // flies along its up
    b.addComponent<bullet>().flare = Template{"Flare"};
    // A tracer: a streak of light along the way it flies (its up axis).
    MeshRenderer& r = *b.getComponent<MeshRenderer>();
    r.shape = MeshShape::Capsule;
    r.size = {0.1f, 1.8f, 0.1f};
    r.material().color = {1, 0.878f, 0.510f, 1};
    r.material().surface = Surface::Glow;
    return b;
  });
  // The muzzle flash, spawned at the gun's firing point and carried with it: a white-hot core and
  // an orange tongue of flame along the shot's way (the point's up axis), gone in 0.07 s.
  engine.registerTemplate(gun.flash, [name = gun.flash](Engine& e) -> GameObject& {
    GameObject& g = makeShape(e, name, {}, MeshShape::Sphere, Vec3::one() * 0.4f, {1, 0.949f, 0.690f, 1}, {},
                              {}, Surface::Glow);
    GameObject& flame = makeShape(e, "Flame", g.ref(), MeshShape::Sphere, {0.3f, 0.9f, 0.3f},
                                  {1, 0.604f, 0.180f, 0.9f}, {0, 0.45f, 0}, {}, Surface::Glow);
    Particles& burst = g.addComponent<Particles>();
    burst.lifetime = 0.07f;
    burst.puffs.push_back({.object = g.ref(), .endScale = 1.5f, .growTime = 0.4f, .fadeFrom = 0.4f});
    burst.puffs.push_back({.object = flame.ref(), .endScale = 1.3f, .fadeFrom = 0.3f});
    // It lights the gun, the robot's arm and the street for the moment it lasts.
    Light& glow = g.addComponent<Light>();
    glow.color = {1, 0.604f, 0.180f, 1};
    glow.intensity = 2;
    glow.range = 8;
    e.destroy(g.ref(), burst.lifetime);
    return g;
  });
  // The missile's launch: a flash at the pod's mouth and smoke blown back from it, half a second.
  const WeaponRow& launcher = weapon(Weapon::Missile);
  engine.registerTemplate(launcher.flash, [name = launcher.flash](Engine& e) -> GameObject& {
    GameObject& g = makeShape(e, name, {}, MeshShape::Sphere, Vec3::one() * 0.6f, {1, 0.949f, 0.690f, 1}, {},
                              {}, Surface::Glow);
    Particles& puff = g.addComponent<Particles>();
    puff.lifetime = 0.5f;
    puff.puffs.push_back(
        {.object = g.ref(), .endScale = 1.6f, .growTime = 0.1f, .fadeFrom = 0.05f, .until = 0.2f});
    for (int i = 0; i < 3; ++i) {
      const float a = 2.094f * static_cast<float>(i);
      GameObject& smoke =
          makeShape(e, "Smoke", g.ref(), MeshShape::Sphere, Vec3::one() * 0.5f, {0.62f, 0.62f, 0.64f, 0.75f},
                    {std::cos(a) * 0.15f, std::sin(a) * 0.15f, -0.3f});
      puff.puffs.push_back({.object = smoke.ref(),
                            .velocity = {std::cos(a) * 0.8f, std::sin(a) * 0.8f + 0.5f, -3},
                            .endScale = 3,
                            .fadeFrom = 0.2f});
    }
    e.destroy(g.ref(), puff.lifetime);
    return g;
  });
  auto boom = sounds.explosion;
  engine.registerTemplate(launcher.projectile, [boom, name = launcher.projectile](Engine& e) -> GameObject& {
    GameObject& m =
        projectile(e, name, 0.3f, {0, 0, MissileScript::kSpeed * kStepReach});  // along its forward
    m.addComponent<BlastToss>();  // ahead of the script, which destroys the car it hits
    MissileScript& script = m.addComponent<MissileScript>();
    script.MissileS = m.addComponent<AudioSource>().self<AudioSource>();
    script.MissileS->spatial = true;
    script.MissileExplosion = boom;
    GameObject& flare = e.createObject("flare", m.ref());
    flare.addComponent<MeshRenderer>().shape = MeshShape::Sphere;
    script.flare = flare.ref();
    m.addComponent<SmokeTrail>();
    return m;
  });
  // Small effects as particles over the time they live: a burst of light that dies quickly and
  // sparks thrown out and falling.
  auto effect = [](const char* name, float size, double life, Color color, Color core) {
    return [=](Engine& e) -> GameObject& {
      GameObject& g =
          makeShape(e, name, {}, MeshShape::Sphere, Vec3::one() * size, color, {}, {}, Surface::Glow);
      Particles& fx = g.addComponent<Particles>();
      fx.lifetime = static_cast<float>(life);
      fx.puffs.push_back({.object = g.ref(), .endScale = 0.3f, .fadeFrom = 0.05f, .until = 0.4f});
      GameObject& hot = makeShape(e, "Core", g.ref(), MeshShape::Sphere, Vec3::one() * size * 0.6f, core, {},
                                  {}, Surface::Glow);
      fx.puffs.push_back({.object = hot.ref(), .endScale = 0.4f, .fadeFrom = 0.05f, .until = 0.3f});
      for (int i = 0; i < 6; ++i) {
        float a = 6.2832f * static_cast<float>(i) / 6;
        Vec3 out{std::cos(a), 0, std::sin(a)};
        GameObject& spark = makeShape(e, "Spark", g.ref(), MeshShape::Box, Vec3::one() * size * 0.16f, core,
                                      {}, {}, Surface::Glow);
        fx.puffs.push_back({.object = spark.ref(),
                            .velocity = out * 4.0f + Vec3{0, 3, 0},
                            .gravity = 9.8f,
                            .endScale = 0.5f,
                            .fadeFrom = 0.3f,
                            .until = 0.6f});
      }
      return g;
    };
  };
  const Color spark{1, 0.827f, 0.420f, 1}, white{1, 0.945f, 0.757f, 1};
  // Their lifetimes are how long the scripts that spawn them keep them.
  engine.registerTemplate("456", effect("456", 0.5f, 1.0, spark, white));  // bullet impact
  engine.registerTemplate("123", [](Engine& e) -> GameObject& {            // missile explosion
    return makeExplosion(e, "123", {.size = 4, .lifetime = 4});
  });
  // A robot taken out: a smaller blast where it stood, under its flying pieces.
  engine.registerTemplate("RobotBlast", [](Engine& e) -> GameObject& {
    return makeExplosion(e, "RobotBlast", {.size = 2.5f, .lifetime = 3, .fire = 40, .debris = 6, .seed = 7});
  });
  engine.registerTemplate("Flare", effect("Flare", 0.3f, 0.5, spark, white));  // spark on obstacles
  // Metal on metal: a white flash and a shower of sparks thrown up and out over the car's roof,
  // where the camera behind it sees them.
  engine.registerTemplate("CrashSparks", [spark, white](Engine& e) -> GameObject& {
    GameObject& g =
        makeShape(e, "CrashSparks", {}, MeshShape::Sphere, Vec3::one() * 0.7f, white, {}, {}, Surface::Glow);
    Particles& fx = g.addComponent<Particles>();
    fx.lifetime = 1;
    fx.puffs.push_back(
        {.object = g.ref(), .endScale = 1.8f, .growTime = 0.05f, .fadeFrom = 0.02f, .until = 0.15f});
    for (int i = 0; i < 12; ++i) {
      const float a = 0.5236f * static_cast<float>(i);
      const Vec3 out{std::cos(a), 0, std::sin(a)};
      GameObject& bit = makeShape(e, "Spark", g.ref(), MeshShape::Box, {0.08f, 0.08f, 0.3f}, spark,
                                  Vec3{0, 0.6f, 0}, {}, Surface::Glow);
      fx.puffs.push_back({.object = bit.ref(),
                          .velocity = out * (3.0f + static_cast<float>(i % 3)) +
                                      Vec3{0, 4.5f + static_cast<float>(i % 4), 0},
                          .gravity = 9.8f,
                          .endScale = 0.6f,
                          .fadeFrom = 0.4f,
                          .until = 0.8f,
                          .spin = {300, 0, 0}});
    }
    return g;
  });
  // The dent of a hard crash: grey dust and flakes of paint burst out and settle, in a second.
  engine.registerTemplate("DentPuff", [](Engine& e) -> GameObject& {
    GameObject& g = e.createObject("DentPuff");
    Particles& puff = g.addComponent<Particles>();
    puff.lifetime = 1;
    for (int i = 0; i < 5; ++i) {
      const float a = 1.2566f * static_cast<float>(i);
      const Vec3 out{std::cos(a) * 1.2f, 0.8f + 0.3f * static_cast<float>(i % 2), std::sin(a) * 1.2f};
      GameObject& dust = makeShape(e, "Dust", g.ref(), MeshShape::Sphere, Vec3::one() * 0.5f,
                                   {0.58f, 0.56f, 0.53f, 0.7f}, out * 0.2f);
      puff.puffs.push_back({.object = dust.ref(), .velocity = out, .endScale = 3, .fadeFrom = 0.1f});
    }
    return g;
  });
  // An enemy's shot: a glowing orange round, slow enough to see and to step out of the way of.
  engine.registerTemplate("EnemyShot", [](Engine& e) -> GameObject& {
    GameObject& shot = projectile(e, "EnemyShot", 0.2f);
    shot.getComponent<MeshRenderer>()->material().color = {1, 0.54f, 0.12f, 1};
    shot.addComponent<EnemyShot>();
    return shot;
  });
  engine.registerTemplate("EnemyRagdoll", [](Engine& e) -> GameObject& {
    // The destroyed mech breaks up: its chest drops where it stood and the rest is thrown off,
    // tumbling, to lie on the street until the wreck is cleared.
    const Color red{0.784f, 0.212f, 0.180f, 1}, dark{0.169f, 0.184f, 0.212f, 1};
    GameObject& r = boxModel(e, "EnemyRagdoll", {}, {1.35f, 1.0f, 1.0f}, red);
    Particles& wreck = r.addComponent<Particles>();
    wreck.lifetime = 10;
    wreck.puffs.push_back({.object = r.ref(),
                           .velocity = {0, 1.5f, 0},
                           .gravity = 9.8f,
                           .fadeFrom = 0.85f,
                           .spin = {40, 0, 25}});
    struct Bit {
      const char* name;
      Vec3 at, size, velocity, spin;
      Color color;
    };
    const Bit bits[] = {
        {"Head", {0, 1.1f, 0.2f}, {0.62f, 0.42f, 0.55f}, {0.5f, 6, 1.5f}, {300, 90, 0}, dark},
        {"Arm", {-0.86f, 0.4f, 0}, {0.32f, 0.9f, 0.38f}, {-4, 4, 0.5f}, {0, 0, 400}, dark},
        {"Arm", {0.86f, 0.4f, 0}, {0.32f, 0.9f, 0.38f}, {4, 3.5f, -0.5f}, {0, 0, -350}, dark},
        {"Shoulder", {0.86f, 0.9f, 0}, {0.5f, 0.4f, 0.6f}, {3, 5, 2}, {200, 0, 200}, red},
        {"Leg", {-0.33f, -0.6f, 0}, {0.4f, 0.96f, 0.5f}, {-2, 2.5f, -1.5f}, {250, 0, 0}, dark},
        {"Leg", {0.33f, -0.6f, 0}, {0.4f, 0.96f, 0.5f}, {2, 2, 1.5f}, {-200, 0, 0}, dark}};
    // A flash of fire as it goes, out in a fifth of a second and gone in half of one.
    GameObject& blast = makeShape(e, "Blast", r.ref(), MeshShape::Sphere, Vec3::one() * 1.2f,
                                  {1, 0.62f, 0.2f, 0.9f}, {0, 0.6f, 0}, {}, Surface::Glow);
    wreck.puffs.push_back(
        {.object = blast.ref(), .endScale = 3.2f, .growTime = 0.02f, .fadeFrom = 0.02f, .until = 0.05f});
    for (const Bit& bit : bits) {
      GameObject& g = boxModel(e, bit.name, r.ref(), bit.size, bit.color);
      g.setLocalPosition(bit.at);
      wreck.puffs.push_back({.object = g.ref(),
                             .velocity = bit.velocity,
                             .gravity = 9.8f,
                             .fadeFrom = 0.85f,
                             .spin = bit.spin});
    }
    e.destroy(r.ref(), 10);
    return r;
  });
}

void buildCity(Engine& e, Built& b) {
  GameObject& city = e.createObject("City");
  b.city = city.ref();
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
  // The same block gets the same height and colour on every run.
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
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
        // A landmark: a white band with a lit sign over the door and red and blue lamps on the roof.
        GameObject& sign = boxModel(e, "StationSign", city.ref(), {10, 1.6f, 0.3f}, {1, 1, 1, 1});
        sign.setPosition(c + Vec3{0, 5.5f, -(kBuilding / 2 + 0.2f)});
        sign.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
        for (int side : {-1, 1}) {
          GameObject& lamp = boxModel(e, "StationLamp", city.ref(), {1.2f, 1.2f, 1.2f},
                                      side < 0 ? Color{1, 0.176f, 0.176f, 1} : Color{0.176f, 0.420f, 1, 1});
          lamp.setPosition(c + Vec3{side * 4.0f, height + 0.6f, -(kBuilding / 2 - 1)});
          lamp.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
        }
        // The goal of mission 1: the station's forecourt across the whole street, both lanes and
        // both pavements from wall to wall, as wide as the station, so nothing drives past it.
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
