#include "scenes/menus/menu_backdrop.h"

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/common/car_look.h"
#include "scenes/common/city_palette.h"

namespace pm::menu_scenes {

namespace {
// The street paint works in world units, so the backdrop sits where its grid puts a road: one
// along x = kRoad, crossed by another at z = kRoad.
constexpr float kBlock = 40, kRoad = kBackdropStreet.x, kRoadHalf = 5, kWalkOuter = 8, kDepth = 24;
static_assert(kBackdropStreet.z == kRoad, "the street paint crosses where the grid does");
}  // namespace

void cityBackdrop(Engine& e) {
  GameObject& root = e.createObject("MenuBackdrop");
  MeshRenderer& street = *makeShape(e, "Street", root.ref(), MeshShape::Box, {240, 1, 240},
                                    {0.231f, 0.247f, 0.275f, 1}, {kRoad, -0.5f, 120})
                              .getComponent<MeshRenderer>();
  street.material().surface = Surface::Street;
  street.material().pattern = {kBlock, kRoadHalf, kWalkOuter, 1000};
  // Two rows of buildings between the crossings, of varied heights, on both sides of the street.
  int n = 0;
  for (int i = 0; i < 6; ++i) {
    for (int side : {-1, 1}) {
      float height = 3.2f * static_cast<float>(4 + (i * 7 + (side > 0 ? 3 : 0)) % 7);
      float z = kBlock / 2 + static_cast<float>(i) * kBlock;
      Vec3 at{kRoad + side * (kWalkOuter + kDepth / 2), height / 2, z};
      MeshRenderer& look =
          *makeShape(e, "Building", root.ref(), MeshShape::Box, {kDepth, height, kDepth},
                     kBuildingTones[static_cast<size_t>(i + (side > 0 ? 2 : 0)) % kBuildingTones.size()], at)
               .getComponent<MeshRenderer>();
      look.material().surface = Surface::Facade;
      look.material().pattern = {static_cast<float>(n++), height, 0, 0};
    }
  }
  // The car stands on the road by the right kerb, turned a little towards the camera.
  GameObject& car = makeShape(e, "PoliceCar", root.ref(), MeshShape::Box, {1.9f, 0.7f, 4.4f},
                              {0.12f, 0.31f, 0.85f, 1}, {kRoad + 3.2f, -kCarLookBottom, 53});
  car.setLocalRotation(Quat::euler(0, -30, 0));
  makeShape(e, "Cabin", car.ref(), MeshShape::Box, {1.6f, 0.55f, 2.1f}, {0.12f, 0.31f, 0.85f, 1},
            {0, 0.62f, -0.2f});
  carLook(e, car.ref());
}

}  // namespace pm::menu_scenes
