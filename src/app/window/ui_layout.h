// Where the UI sits on the screen. Elements with a placement sit where it says, in units of a
// 1280 x 720 screen scaled to the window; the rest are laid out here: inside a placed element or a
// backdrop they stack down its middle, elsewhere each canvas's buttons get a column and bars and
// free labels stack down the right edge. Drawing and clicking both use this one layout, so what is
// hit is what is seen. The minimap, the compass and a showing advertisement come last, on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"

namespace pm {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin at the top left
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct UiDot {
  float x = 0, y = 0;  // pixels
  Color color;
};

struct UiItem {
  // Panel: a backdrop, which also stops clicks; Bar: an image drawn to its fill amount.
  enum class Kind { Panel, Bar, Button, Label, Minimap, Compass };
  Kind kind = Kind::Panel;
  ObjRef object;
  UiRect rect;
  Color color;
  float fill = 1;            // the part of a bar that is drawn
  bool track = false;        // a bar laid out here shows its empty part too
  std::string text;          // a label's text, a button's caption
  float textSize = 20;       // pixels
  bool centred = false;      // text centred in the rectangle
  Ref<Button> button;
  bool focused = false;      // the keyboard's or controller's focus is on this button
  std::shared_ptr<Sprite> sprite;  // an image's picture, drawn instead of the plain colour
  float heading = 0;         // the compass's heading, degrees clockwise from north
  std::vector<UiDot> dots;   // what the minimap shows
};

// Every visible UI element of the scene, in drawing order (later ones on top), for a window of
// width x height in the same units as clicks.
std::vector<UiItem> layoutUi(const Engine& engine, int width, int height);

// The topmost button under the point that would take a click; none when there is none or a
// backdrop covers it.
Ref<Button> hitTest(const std::vector<UiItem>& items, float x, float y);

}  // namespace pm
