/*
 * Dresses a plain car body with simple shapes, all children of `parent` and placed in its space.
 * The body reaches 0.95 to each side and 2.2 to front and back, and most offsets here follow from
 * those figures. Parts are set slightly beyond the surface they decorate, since faces in the same
 * plane would flicker against each other. Changing the body's size means moving the parts with it.
 */
#include "scenes/common/car_look.h"

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"

namespace pm {

void carLook(Engine& e, ObjRef parent) {
  const Color glass{0.16f, 0.22f, 0.30f, 1}, trim{0.17f, 0.18f, 0.21f, 1}, white{0.96f, 0.96f, 0.98f, 1};
  // Windows on the cabin's sides, front and back, standing just proud of it.
  for (float side : {-1.0f, 1.0f}) {
    makeShape(e, "Window", parent, MeshShape::Box, {0.03f, 0.34f, 1.7f}, glass, {side * 0.81f, 0.64f, -0.2f});
  }
  makeShape(e, "Windscreen", parent, MeshShape::Box, {1.4f, 0.38f, 0.03f}, glass, {0, 0.64f, 0.86f},
            Quat::euler(-25, 0, 0));
  makeShape(e, "RearWindow", parent, MeshShape::Box, {1.4f, 0.34f, 0.03f}, glass, {0, 0.64f, -1.26f},
            Quat::euler(25, 0, 0));
  makeShape(e, "Roof", parent, MeshShape::Box, {1.64f, 0.05f, 1.9f}, white, {0, 0.92f, -0.2f});
  // At 1.94 wide the stripe stands 0.02 out from each side of the 1.9 body.
  makeShape(e, "Stripe", parent, MeshShape::Box, {1.94f, 0.14f, 2.6f}, white, {0, 0.08f, 0});
  makeShape(e, "BumperFront", parent, MeshShape::Box, {1.96f, 0.24f, 0.2f}, trim, {0, -0.22f, 2.22f});
  makeShape(e, "BumperBack", parent, MeshShape::Box, {1.96f, 0.24f, 0.2f}, trim, {0, -0.22f, -2.22f});
  for (float side : {-0.66f, 0.66f}) {
    makeShape(e, "HeadLamp", parent, MeshShape::Box, {0.4f, 0.14f, 0.05f}, {1, 0.97f, 0.85f, 1},
              {side, 0.16f, 2.21f}, {}, Surface::Glow);
    makeShape(e, "TailLamp", parent, MeshShape::Box, {0.4f, 0.14f, 0.05f}, {0.75f, 0.08f, 0.08f, 1},
              {side, 0.16f, -2.21f}, {}, Surface::Glow);
  }
  for (float x : {-0.9f, 0.9f}) {
    for (float z : {-1.4f, 1.4f}) {
      // The quarter turn about z lays the cylinder's axis across the car. The centre at -0.35 less
      // the radius of 0.35 gives -0.7, which is kCarLookBottom; change them together.
      makeShape(e, "Tyre", parent, MeshShape::Cylinder, {0.7f, 0.28f, 0.7f}, {0.08f, 0.08f, 0.09f, 1},
                {x, -0.35f, z}, Quat::euler(0, 0, 90));
      // 0.9 * 1.16 = 1.044 puts the hub's centre just past the tyre's outer face at 0.9 + 0.14 =
      // 1.04, so it shows.
      makeShape(e, "Hub", parent, MeshShape::Cylinder, {0.36f, 0.02f, 0.36f}, {0.75f, 0.77f, 0.8f, 1},
                {x * 1.16f, -0.35f, z}, Quat::euler(0, 0, 90));
    }
  }
  makeShape(e, "LightBarBase", parent, MeshShape::Box, {1.1f, 0.06f, 0.3f}, trim, {0, 0.97f, -0.1f});
  makeShape(e, "LampRed", parent, MeshShape::Box, {0.5f, 0.12f, 0.26f}, {1, 0.18f, 0.18f, 1},
            {-0.27f, 1.05f, -0.1f}, {}, Surface::Glow);
  makeShape(e, "LampBlue", parent, MeshShape::Box, {0.5f, 0.12f, 0.26f}, {0.18f, 0.42f, 1, 1},
            {0.27f, 1.05f, -0.1f}, {}, Surface::Glow);
}

}  // namespace pm
