// Where the UI sits on the screen. The UI components carry no rectangles, so the window lays them
// out the same way every frame: backdrops fill the screen, the active buttons of each canvas stack
// in a column of their own, bars and free labels stack down the right edge. Drawing and clicking
// both use this one layout, so what is hit is what is seen.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace pm {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin at the top left
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct UiItem {
  enum class Kind { Panel, Bar, Button, Label };
  Kind kind = Kind::Panel;
  ObjRef object;
  UiRect rect;
  Color color;
  float fill = 1;     // the part of a bar that is drawn
  std::string text;   // a label's text, a button's caption
  Ref<Button> button;
};

// Every visible UI element of the scene, in drawing order (later ones on top).
std::vector<UiItem> layoutUi(const Engine& engine, int width, int height);

// The topmost button under the point that would take a click; none when there is none or a
// backdrop covers it.
Ref<Button> hitTest(const std::vector<UiItem>& items, float x, float y);

}  // namespace pm
