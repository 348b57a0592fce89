/*
 * Defines the Camera component for the engine; its settings are plain fields.
 */
#include "platform/render/camera.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Camera, ::pm::Component, [](auto&) {})

}  // namespace pm
