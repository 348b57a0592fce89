/*
 * Lays out one captioned icon, scaling its offset and size from reference units.
 */
#include "platform/ui/ui_glyph.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(UiGlyph, ::pm::UiWidget, [](auto&) {})

void UiGlyph::layout(const UiView& view, std::vector<UiItem>& out) const {
  UiItem item;
  item.kind = UiItem::Kind::Icon;
  item.object = gameObject().ref();
  item.icon = icon;
  const float s = view.scale, side = size * s;
  // x and y give the centre: width 1280, scale 1, x 0 and size 64 put the left edge at 608.
  item.rect = {view.width / 2 + x * s - side / 2, view.height / 2 + y * s - side / 2, side, side};
  item.text = caption;
  item.textSize = 18 * s;
  item.color = Color::white();
  out.push_back(std::move(item));
}

}  // namespace pm
