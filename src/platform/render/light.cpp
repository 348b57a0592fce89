/*
 * Defines Light as a component based on Component, with an empty callback.
 */
#include "platform/render/light.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Light, ::pm::Component, [](auto&) {})

}  // namespace pm
