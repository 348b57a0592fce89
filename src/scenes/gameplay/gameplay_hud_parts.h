// The HUD's pieces, built in order by buildHud (gameplay_hud.cpp): the car form's controls, the
// robot form's, the combat marks over them, and the mission's panels; and the small helpers they
// share to make and place labels, buttons and panels.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"
#include "platform/engine/value.h"
#include "platform/ui/ui_style.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm {
class Button;
class FireButton;
class Missile;
}  // namespace pm

namespace pm::gameplay::hud {

// A mission's panel or dialog: over the HUD, and nothing under it takes a click while it shows.
GameObject& panel(Engine& e, const std::string& name, ObjRef parent, bool active = false);
GameObject& label(Engine& e, const std::string& name, ObjRef parent, const std::string& text,
                  bool active = true);
Button& button(Engine& e, const std::string& name, ObjRef parent, const std::string& caption);
// A button that runs `op` on `target` when clicked.
Button& bound(Engine& e, const std::string& name, ObjRef parent, Component& target, const char* op,
              const std::string& caption, Value arg = {});
// Pins an element to a point of the screen (or of the panel it is in); see UiPlacement.
void pin(GameObject& g, float ax, float ay, float w, float h, float dx = 0, float dy = 0);
Component& pin(Component& c, float ax, float ay, float w, float h, float dx = 0, float dy = 0);
UiStyle& style(Component& c, UiIcon icon, UiRole role = UiRole::Auto);
// The dialogues sit in the middle of the screen: a heading, a line or two, a row of buttons.
void dialogue(GameObject& g);
GameObject& heading(Engine& e, ObjRef parent, const std::string& text);

// The car form's buttons, pedals and steering (carUI).
void carHud(Engine& e, Built& b, GameObject& hud);
// The robot form's health, walking, weapons and aim (robotUI).
void robotHud(Engine& e, Built& b, GameObject& hud, const Sounds& sounds);
// The red flash of a hit on the robot, its sound, and the markers of where hits come from.
void hitFeedback(Engine& e, Built& b, GameObject& robotUI, const Sounds& sounds);
// The crosshair, coloured by what the aim is on, and the missile's lock ring; wired to both weapons.
void aimMarks(Engine& e, Built& b, GameObject& robotUI, GameObject& eye, FireButton& gun, Missile& launcher);
// "+1" beside the mission's counter at each kill, with the kill sting.
void killPopup(Engine& e, GameObject& hud);
// The panels that end or pause a mission, and the dialogs they open.
void missionPanels(Engine& e, LevelManagers& lm, GameObject& hud);

}  // namespace pm::gameplay::hud
