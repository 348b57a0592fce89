// Street furniture on the city's pavements: lamp posts, trees, benches, bins, hydrants and a few
// bus stops. Scenery only: no colliders, so nothing here changes what drives, walks or is hit.
// Every repeat uses the same few shapes and colours, so the renderer can batch them.
#include <cmath>
#include <vector>

#include "game/mission/level_managers.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm::gameplay {

namespace {
// Out from a block's centre: the building's wall, and the kerb where the road begins. Walkers
// pass 0.5 beyond the kerb and cut the block's corners, so things stand on the inner part of the
// pavement and keep clear of the last few units before each corner.
constexpr float kWall = kBuilding / 2;
constexpr float kKerb = kWall + 3;
constexpr float kLampOut = kKerb - 0.55f;
constexpr float kLampAlong = 10;  // each side's lamp: across the road the other side's is at -10
constexpr float kLampHigh = 6;
// How far from a mission's start point the lamps and the rest keep.
constexpr float kLampsClearOfStart = 12, kClearOfStart = 16;

const Color kMetal{0.29f, 0.31f, 0.34f, 1}, kLampLight{1, 0.91f, 0.69f, 1}, kBark{0.42f, 0.30f, 0.20f, 1},
    kWood{0.62f, 0.44f, 0.27f, 1}, kBinGreen{0.22f, 0.36f, 0.29f, 1}, kHydrantRed{0.80f, 0.16f, 0.13f, 1},
    kShelterGlass{0.62f, 0.78f, 0.86f, 0.55f}, kStopSign{0.18f, 0.45f, 0.80f, 1};
const Color kLeaves[] = {{0.43f, 0.75f, 0.35f, 1}, {0.33f, 0.62f, 0.30f, 1}, {0.52f, 0.70f, 0.28f, 1}};

// A block's side: the way out of the block (towards the road) and the way along it, both flat.
struct Side {
  Vec3 out, along;
};
constexpr Side kSides[] = {
    {{0, 0, -1}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}}, {{-1, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, 1}}};

void lamp(Engine& e, ObjRef props, Vec3 foot, Vec3 out) {
  GameObject& post = e.createObject("Lamp", props);
  post.setPosition(foot);
  post.setRotation(Quat::lookRotation(out));  // its front to the road
  makeShape(e, "LampPole", post.ref(), MeshShape::Cylinder, {0.16f, kLampHigh, 0.16f}, kMetal,
            {0, kLampHigh / 2, 0});
  // The arm reaches out over the kerb; the head hangs at its end and glows.
  makeShape(e, "LampArm", post.ref(), MeshShape::Box, {0.1f, 0.1f, 1.3f}, kMetal,
            {0, kLampHigh - 0.1f, 0.6f});
  makeShape(e, "LampHead", post.ref(), MeshShape::Box, {0.34f, 0.14f, 0.55f}, kLampLight,
            {0, kLampHigh - 0.22f, 1.15f}, {}, Surface::Glow);
}

void tree(Engine& e, ObjRef props, Vec3 foot, unsigned k) {
  GameObject& t = e.createObject("Tree", props);
  t.setPosition(foot);
  const float high = 4 + static_cast<float>(k % 4);  // 4 to 7
  // The crown starts above a walker's head.
  const float trunk = high * 0.5f;
  makeShape(e, "TreeTrunk", t.ref(), MeshShape::Cylinder, {0.28f, trunk + 0.3f, 0.28f}, kBark,
            {0, (trunk + 0.3f) / 2, 0});
  const float crown = high - trunk;
  makeShape(e, "TreeCrown", t.ref(), MeshShape::Sphere, {2.4f, crown, 2.4f}, kLeaves[k % 3],
            {0, trunk + crown / 2, 0});
}

void bench(Engine& e, ObjRef props, Vec3 foot, Vec3 out) {
  GameObject& b = e.createObject("Bench", props);
  b.setPosition(foot);
  b.setRotation(Quat::lookRotation(out));  // its front to the road
  // A block of a seat on its frame and a back: two shapes, as few as a bench can be.
  makeShape(e, "BenchSeat", b.ref(), MeshShape::Box, {1.7f, 0.45f, 0.5f}, kWood, {0, 0.225f, 0});
  makeShape(e, "BenchBack", b.ref(), MeshShape::Box, {1.7f, 0.45f, 0.08f}, kMetal, {0, 0.65f, -0.21f});
}

void busStop(Engine& e, ObjRef props, Vec3 foot, Vec3 out) {
  GameObject& s = e.createObject("BusStop", props);
  s.setPosition(foot);
  s.setRotation(Quat::lookRotation(out));  // its front to the road
  makeShape(e, "ShelterBack", s.ref(), MeshShape::Box, {3.2f, 2.3f, 0.06f}, kShelterGlass, {0, 1.25f, -0.6f});
  makeShape(e, "ShelterRoof", s.ref(), MeshShape::Box, {3.4f, 0.1f, 1.5f}, kMetal, {0, 2.45f, 0});
  makeShape(e, "BenchSeat", s.ref(), MeshShape::Box, {1.7f, 0.45f, 0.5f}, kWood, {0, 0.225f, -0.3f});
  makeShape(e, "BusStopSign", s.ref(), MeshShape::Box, {0.5f, 0.5f, 0.05f}, kStopSign, {1.55f, 2.0f, 0.7f});
}
}  // namespace

void buildCityProps(Engine& e, Built& built) {
  GameObject& props = e.createObject("Props", built.city);
  // A mission starts with the car on a crossing and the camera just behind it: nothing stands
  // close enough there to crowd the first view of the street.
  std::vector<Vec3> starts;
  for (const ObjRef& start : built.lm->Level_Start_Point) starts.push_back(start->position());
  auto open = [&](Vec3 p, float room) {
    for (const Vec3& s : starts) {
      if (std::hypot(p.x - s.x, p.z - s.z) < room) return false;
    }
    return true;
  };
  for (int bx = 0; bx < kBlocks; ++bx) {
    for (int bz = 0; bz < kBlocks; ++bz) {
      const Vec3 c = blockCentre(bx, bz);
      const bool station = bx == kBlocks - 2 && bz == kBlocks - 2;
      for (int s = 0; s < 4; ++s) {
        const Side& side = kSides[s];
        // The station's forecourt stays clear for its sign and the goal on the road.
        if (station && s == 0) continue;
        const unsigned k = static_cast<unsigned>(bx * 31 + bz * 17 + s * 7) * 2654435761u >> 8;
        auto at = [&](float outward, float along) { return c + side.out * outward + side.along * along; };
        const Vec3 post = at(kLampOut, kLampAlong);
        if (open(post, kLampsClearOfStart)) lamp(e, props.ref(), post, side.out);
        // A tree between the lamps on about two sides in three.
        const Vec3 foot = at(kWall + 1.4f, -4);
        if (k % 3 != 0 && open(foot, kClearOfStart)) tree(e, props.ref(), foot, k);
        // Now and then a bench with a bin beside it, a hydrant at the kerb, or a bus stop.
        const unsigned extra = (k >> 6) % 16;
        const Vec3 stop = at(kWall + 1.1f, 3), seat = at(kWall + 0.5f, 4), hydrant = at(kKerb - 0.6f, 8.5f);
        if (extra == 0 && open(stop, kClearOfStart)) {
          busStop(e, props.ref(), stop, side.out);
        } else if (extra > 0 && extra <= 2 && open(seat, kClearOfStart)) {
          bench(e, props.ref(), seat, side.out);
          makeShape(e, "Bin", props.ref(), MeshShape::Cylinder, {0.5f, 0.85f, 0.5f}, kBinGreen,
                    at(kWall + 0.5f, 5.6f) + Vec3{0, 0.425f, 0});
        }
        if ((k >> 10) % 8 == 0 && open(hydrant, kClearOfStart)) {
          makeShape(e, "Hydrant", props.ref(), MeshShape::Cylinder, {0.3f, 0.7f, 0.3f}, kHydrantRed,
                    hydrant + Vec3{0, 0.35f, 0});
        }
      }
    }
  }
  for (const Ref<MeshRenderer>& r : props.getComponentsInChildren<MeshRenderer>(false)) r->scenery = true;
}

}  // namespace pm::gameplay
