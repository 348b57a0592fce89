/*
 * Registers the mesh renderer component and assembles ready-made shape objects. Tinting goes
 * through material(), which creates the first material of a fresh renderer, so none has to be
 * added beforehand.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(MeshRenderer, ::pm::Renderer, [](auto&) {})

GameObject& makeShape(Engine& engine, std::string name, ObjRef parent, MeshShape shape, Vec3 size,
                      Color color, Vec3 at, Quat rotation, Surface surface) {
  GameObject& g = engine.createObject(std::move(name), parent);
  g.setLocalPosition(at);
  g.setLocalRotation(rotation);
  MeshRenderer& r = g.addComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.material().color = color;
  r.material().surface = surface;
  return g;
}

}  // namespace pm
