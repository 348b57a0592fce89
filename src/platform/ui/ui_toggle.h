// Opens and closes a panel from a button, for screens that need no game logic of their own
// (the help panel of the main menu).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace pm {

class UiToggle : public Component {
  PM_COMPONENT(UiToggle)
 public:
  ObjRef target;

  void Show();
  void Hide();
  void Toggle();
};

}  // namespace pm
