/*
 * Registers the listener as a component that offers no named operations.
 */
#include "platform/audio/audio_listener.h"

namespace pm {

PM_DEFINE_COMPONENT(AudioListener, ::pm::Component, [](auto&) {})

}  // namespace pm
