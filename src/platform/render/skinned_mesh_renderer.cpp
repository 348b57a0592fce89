/*
 * Registers the component; its shape, size and materials come from Renderer.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(SkinnedMeshRenderer, ::pm::Renderer, [](auto&) {})

}  // namespace pm
