// Where the UI sits on the screen. Elements with a placement sit where it says, in units of a
// 1280 x 720 screen scaled to the window; the rest are laid out here: inside a placed element or a
// backdrop they stack down its middle, elsewhere each canvas's buttons get a column and bars and
// free labels stack down the right edge. Drawing, clicking, the window's focus and the scenario
// runner's taps all use this one layout and hit test, so what is hit is what is seen. A banner along
// the top edge moves what is pinned to that edge beneath it down by its height. Items come in
// layers (see UiCanvas): the screen's own UI, the HUD, panels and dialogs, the ad facade's dialogs
// and loading panels, and advertisements on top; within a layer, creation order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_style.h"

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
  // Panel: a backdrop, which also stops clicks; Bar: an image drawn to its fill amount; Shade: the
  // dimming a modal panel lays over the whole screen beneath it, which stops every click; Icon: a
  // glyph on its own (the steering wheel, the tilt hint).
  enum class Kind { Panel, Bar, Button, Label, Minimap, Compass, Shade, Icon };
  Kind kind = Kind::Panel;
  ObjRef object;  // none for what the layout adds itself (advertisement covers)
  UiLayer layer = UiLayer::Screen;
  UiRect rect;
  Color color;
  float fill = 1;        // the part of a bar that is drawn
  bool track = false;    // a bar laid out here shows its empty part too
  std::string text;      // a label's text, a button's caption
  float textSize = 20;   // pixels
  bool centred = false;  // text centred in the rectangle
  Ref<Button> button;
  bool focused = false;  // the keyboard's or controller's focus is on this button
  bool pressed = false;  // held down
  UiIcon icon = UiIcon::None;
  UiRole role = UiRole::Auto;
  int lit = -1;                    // a switch: 1 on, 0 off; -1 no switch
  std::shared_ptr<Sprite> sprite;  // an image's picture, drawn instead of the plain colour
  float heading = 0;               // the compass's heading, degrees clockwise from north; the
                                   // minimap's target, drawn as an arrow in its middle
  float turn = 0;                  // an icon's turn about its centre, degrees clockwise (the wheel's)
  std::vector<UiDot> dots;         // what the minimap shows
  struct Line {
    float x0, y0, x1, y1, width;
  };
  std::vector<Line> lines;  // the minimap's roads, clipped to its rectangle
  float arrow = -1;         // the minimap's goal off the map: its direction, degrees clockwise from up
  // Its canvas groups' opacity, which everything it draws is multiplied by (never 0: such an item is
  // not laid out), and whether they take taps: an item that does not is passed through by taps.
  float alpha = 1;
  bool interactable = true;
};

// The width a line of text takes at `size` pixels in the labels' font: CJK characters a full em,
// others about half. The layout sizes boxes with it so that the drawn text fits.
float uiTextWidth(const std::string& text, float size);

const char* uiKindName(UiItem::Kind kind);

// The screen a widget lays itself out on: its size in click units and the reference scale.
struct UiView {
  const Engine& engine;
  float width = 0, height = 0;
  float scale = 1;  // click units per reference unit of the 1280 x 720 screen
  UiRect safe;      // inside the phone's safe margin
};

// The margin every element keeps from the screen's edges, in reference units.
constexpr float kUiSafeMargin = 16;

// The part of a width x height screen that a phone leaves clear: a screen wider than 16:9 is a
// phone's, whose notch or rounded corners take some of each side.
UiRect uiSafeArea(float width, float height);

// The game is landscape: on a window taller than it is wide it draws a 16:9 frame across the
// window's width, in the middle, with bars above and below. Otherwise the frame is the window.
UiRect uiLandscapeFrame(float width, float height);

// A UI element that a package lays out its own way (the minimap, the compass). The layout calls
// it once per frame while it is visible, after the elements of its layer; it appends its items.
class UiWidget : public Component {
  PM_COMPONENT(UiWidget)
 public:
  virtual void layout(const UiView& view, std::vector<UiItem>& out) const;
};

// Every visible UI element of the scene, in drawing order (later ones on top), for a window of
// width x height in the same units as clicks.
std::vector<UiItem> layoutUi(const Engine& engine, int width, int height);

// The topmost item under the point that stops a click there: a button that takes clicks, a
// backdrop or a modal shade, none of them in a group that takes no taps or is faded out. Null when
// the click would reach nothing.
const UiItem* topAt(const std::vector<UiItem>& items, float x, float y);

// The topmost button under the point that would take a click; none when there is none or a
// backdrop or shade covers it.
Ref<Button> hitTest(const std::vector<UiItem>& items, float x, float y);

}  // namespace pm
