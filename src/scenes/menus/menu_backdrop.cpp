#include "scenes/menus/menu_backdrop.h"

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/common/car_look.h"

namespace pm::menu_scenes {

namespace {
// The street paint works in world units, so the backdrop sits where its grid puts a road: one
// along x = kRoad, crossed by another at z = kRoad.
constexpr float kBlock = 40, kRoad = kBackdropStreet.x, kRoadHalf = 5, kWalkOuter = 8, kDepth = 24;
static_assert(kBackdropStreet.z == kRoad, "the street paint crosses where the grid does");

GameObject& block(Engine& e, const std::string& name, ObjRef parent, Vec3 at, Vec3 size, Color color) {
  return makeShape(e, name, parent, MeshShape::Box, size, color, at);
}
}  // namespace

void cityBackdrop(Engine& e) {
  GameObject& root = e.createObject("MenuBackdrop");
  MeshRenderer& street =
      *block(e, "Street", root.ref(), {kRoad, -0.5f, 120}, {240, 1, 240}, {0.231f, 0.247f, 0.275f, 1})
           .getComponent<MeshRenderer>();
  street.material().surface = Surface::Street;
  street.material().pattern = {kBlock, kRoadHalf, kWalkOuter, 1000};
  const Color tones[] = {{0.910f, 0.851f, 0.769f, 1},
                         {0.851f, 0.886f, 0.925f, 1},
                         {0.788f, 0.839f, 0.757f, 1},
                         {0.922f, 0.788f, 0.710f, 1},
                         {0.812f, 0.776f, 0.863f, 1}};
  // Two rows of buildings between the crossings, of varied heights, on both sides of the street.
  int n = 0;
  for (int i = 0; i < 6; ++i) {
    for (int side : {-1, 1}) {
      float height = 3.2f * static_cast<float>(4 + (i * 7 + (side > 0 ? 3 : 0)) % 7);
      float z = kBlock / 2 + static_cast<float>(i) * kBlock;
      Vec3 at{kRoad + side * (kWalkOuter + kDepth / 2), height / 2, z};
      MeshRenderer& look = *block(e, "Building", root.ref(), at, {kDepth, height, kDepth},
                                  tones[static_cast<size_t>((i + (side > 0 ? 2 : 0)) % 5)])
                                .getComponent<MeshRenderer>();
      look.material().surface = Surface::Facade;
      look.material().pattern = {static_cast<float>(n++), height, 0, 0};
    }
  }
  // The car stands on the road by the right kerb, turned a little towards the camera.
  GameObject& car = block(e, "PoliceCar", root.ref(), {kRoad + 3.2f, -kCarLookBottom, 53}, {1.9f, 0.7f, 4.4f},
                          {0.12f, 0.31f, 0.85f, 1});
  car.setLocalRotation(Quat::euler(0, -30, 0));
  makeShape(e, "Cabin", car.ref(), MeshShape::Box, {1.6f, 0.55f, 2.1f}, {0.12f, 0.31f, 0.85f, 1},
            {0, 0.62f, -0.2f});
  carLook(e, car.ref());
}

}  // namespace pm::menu_scenes
