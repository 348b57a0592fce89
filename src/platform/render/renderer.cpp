/*
 * Registers the renderer base; the reference material() returns lasts until the list next
 * reallocates.
 */
#include "platform/render/renderer.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Renderer, ::pm::Component, [](auto&) {})

Material& Renderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

}  // namespace pm
