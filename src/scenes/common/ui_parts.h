// Small building blocks of the screens built in code: buttons with a caption, labels, panels.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm::ui {

// A button (image, button and a child label "Text" with the caption).
GameObject& button(Engine& e, ObjRef parent, std::string name, std::string caption);
// An object with a text label.
GameObject& label(Engine& e, ObjRef parent, std::string name, std::string text);
// A backdrop image, active or not.
GameObject& panel(Engine& e, ObjRef parent, std::string name, bool active, Color color = Color::black());

}  // namespace pm::ui
