// A glyph of the UI skin drawn on its own with a caption under it, such as a small drawing of a
// HUD button on a help page. It takes no taps. It sits at an offset from the screen's middle, in
// reference units, so it stays put over a centred panel at any window size.
#pragma once

#include <string>

#include "platform/ui/ui_layout.h"

namespace pm {

class UiGlyph : public UiWidget {
  PM_COMPONENT(UiGlyph)
 public:
  UiIcon icon = UiIcon::None;
  std::string caption;
  float x = 0, y = 0;  // its centre, from the screen's middle
  float size = 64;

  void layout(const UiView& view, std::vector<UiItem>& out) const override;
};

}  // namespace pm
