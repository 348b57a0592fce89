/*
 * Maps each screen layer to a fixed lower-case name.
 */
#include "platform/ui/ui_canvas.h"

namespace pm {

PM_DEFINE_COMPONENT(UiCanvas, ::pm::Component, [](auto&) {})

const char* uiLayerName(UiLayer layer) {
  switch (layer) {
    case UiLayer::Screen:
      return "screen";
    case UiLayer::Hud:
      return "hud";
    case UiLayer::Panels:
      return "panels";
    case UiLayer::Facade:
      return "facade";
    case UiLayer::Overlay:
      return "overlay";
  }
  // Reached only by a value outside the enumerators, which then counts as the screen layer.
  return "screen";
}

}  // namespace pm
