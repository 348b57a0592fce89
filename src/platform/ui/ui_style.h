// How a button or label looks beyond its colour: the glyph drawn on it, its role in the palette
// (a main action, a secondary one, a dangerous one) and, for switches, whether it shows on. The
// layout copies it into the UI items; the renderer draws the glyphs in code.
#pragma once

#include <functional>

#include "platform/engine/component.h"

namespace pm {

enum class UiIcon {
  None,
  Pause,
  Lights,
  FormSwitch,
  Gun,
  Missile,
  ControlScheme,
  Back,
  Next,
  Restart,
  Home,
  Wheel,
  LeftRight,
  Tilt,
  Lock,
  Check,
  Play,
  Close,
  Arrow  // points up; turned to point the way
};
const char* uiIconName(UiIcon icon);

// Auto: a button is a main action, a label plain text. Title: a screen's or panel's heading;
// Readout: a HUD figure (the timer, the kill count) on a pill of its own. Message: a dialog's
// question or a panel's objective, set larger and centred in the room above the panel's buttons.
enum class UiRole { Auto, Primary, Secondary, Danger, Title, Readout, Message };

class UiStyle : public Component {
  PM_COMPONENT(UiStyle)
 public:
  UiIcon icon = UiIcon::None;
  UiRole role = UiRole::Auto;
  // A switch: asked each frame whether it is on; unset, the element is no switch.
  std::function<bool()> lit;
  // Drawn, and so tappable, only while this says so; unset, always. The object's own state stays.
  std::function<bool()> shown;

  UiStyle& with(UiIcon i, UiRole r = UiRole::Auto) {
    icon = i;
    role = r;
    return *this;
  }
};

}  // namespace pm
