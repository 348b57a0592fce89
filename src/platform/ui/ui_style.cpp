/*
 * Gives each icon a fixed text name and registers the style component with an empty set-up
 * function, so it adds no named operations of its own. The names are string literals, so the
 * returned pointer stays valid for the whole run.
 */
#include "platform/ui/ui_style.h"

namespace pm {

PM_DEFINE_COMPONENT(UiStyle, ::pm::Component, [](auto&) {})

const char* uiIconName(UiIcon icon) {
  switch (icon) {
    case UiIcon::None:
      return "";
    case UiIcon::Pause:
      return "pause";
    case UiIcon::Lights:
      return "lights";
    case UiIcon::FormSwitch:
      return "form-switch";
    case UiIcon::Gun:
      return "gun";
    case UiIcon::Missile:
      return "missile";
    case UiIcon::ControlScheme:
      return "control-scheme";
    case UiIcon::Back:
      return "back";
    case UiIcon::Next:
      return "next";
    case UiIcon::Restart:
      return "restart";
    case UiIcon::Home:
      return "home";
    case UiIcon::Wheel:
      return "wheel";
    case UiIcon::LeftRight:
      return "left-right";
    case UiIcon::Tilt:
      return "tilt";
    case UiIcon::Lock:
      return "lock";
    case UiIcon::Check:
      return "check";
    case UiIcon::Arrow:
      return "arrow";
    case UiIcon::Play:
      return "play";
    case UiIcon::Close:
      return "close";
  }
  // Reached only by a value that matches no case, such as an integer cast to UiIcon.
  return "";
}

}  // namespace pm
