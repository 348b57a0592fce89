// Which layer of the screen a canvas or panel and everything under it is drawn in, and whether it
// is modal. Layers stack in the order of UiLayer; within a layer, creation order. A modal panel,
// while shown, shades the whole screen beneath it and takes every click and touch that lands
// anywhere, so nothing under it can be pressed. The nearest one on the object or its ancestors
// decides the layer; objects under none are the screen's own UI.
#pragma once

#include "platform/engine/component.h"

namespace pm {

enum class UiLayer { Screen, Hud, Panels, Facade, Overlay };

class UiCanvas : public Component {
  PM_COMPONENT(UiCanvas)
 public:
  UiLayer layer = UiLayer::Screen;
  bool modal = false;

  UiCanvas& in(UiLayer l, bool isModal = false) {
    layer = l;
    modal = isModal;
    return *this;
  }
};

const char* uiLayerName(UiLayer layer);

}  // namespace pm
