// The settings screen's objects, the same on the main menu and over the pause panel: a panel
// "SettingsPanel" of rows (a name, then - value + or one switch), and a close button.
#pragma once

#include "game/menus/settings_panel.h"
#include "platform/engine/engine_fwd.h"

namespace pm::ui {

// Builds the panel under `parent` (hidden) and its controller on `holder`, which must stay active
// for the buttons that open it. Every button also calls `click` (the screen's click sound), when
// given.
SettingsPanel& settingsScreen(Engine& e, GameObject& holder, ObjRef parent, Ref<Component> clickSource = {},
                              const char* clickOp = "");

}  // namespace pm::ui
