// What a component's or a game header needs to declare its classes without the whole engine: the
// Component base with its handles, maths, contacts and routines, the base of engine extensions,
// templates by name and scene errors; the engine and scene objects by name only. Sources that
// call into the engine include engine.h.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine_extension.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_error.h"
#include "platform/engine/template_ref.h"

namespace pm {

class Engine;
class GameObject;

}  // namespace pm
