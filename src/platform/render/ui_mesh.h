// The UI's look, without GL: a frame's UI items become coloured triangles (rounded panels with a
// border and a soft shadow, buttons in the palette's roles with pressed, focused and disabled
// states, white glyphs, the minimap's roads and the compass), the labels to set in the font and
// the pictures to draw, as steps in drawing order. A back end uploads and draws the steps as they
// come; tests read them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/ui_shapes.h"
#include "platform/ui/ui_layout.h"

namespace pm {

struct UiLabel {
  std::string text;
  UiRect rect;      // the text sits in it, centred or 4 pixels in from its left, and centred down it
  float size = 20;  // pixels
  bool centred = false;
  Color color;
};

struct UiStep {
  // Shapes: draw vertices [first, first + count) of the mesh's shapes. Label: queue a label for
  // the font. Text: draw the labels queued since the last Text step. Picture: draw `sprite` over
  // `rect`, tinted.
  enum class Kind { Shapes, Label, Text, Picture };
  Kind kind = Kind::Shapes;
  size_t first = 0, count = 0;
  UiLabel label;
  std::shared_ptr<Sprite> sprite;
  UiRect rect;
  Color tint;
};

struct UiMesh {
  UiShapes shapes;
  std::vector<UiStep> steps;
};

// How wide the labels' font sets a line of `text` at `size` pixels; empty: uiTextWidth.
using UiTextWidth = std::function<float(std::string_view text, float size)>;

// The UI of a screen `width` x `height` (UI units, as the items' rectangles), in drawing order: a
// backdrop covers everything before it, text included; the rest draws its shapes before the text.
UiMesh tessellateUi(const std::vector<UiItem>& ui, float width, float height,
                    const UiTextWidth& textWidth = {});

}  // namespace pm
