#include "platform/render/mesh_renderer.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(MeshRenderer, ::pm::Renderer, [](auto&) {})

}  // namespace pm
