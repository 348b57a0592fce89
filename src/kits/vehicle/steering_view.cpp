/*
 * Adds at most one icon per layout call: none without controls or under scheme 0, the wheel while
 * wheelSteering() holds, otherwise the tilt icon with its hint text.
 */
#include "kits/vehicle/steering_view.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(SteeringView, ::pm::UiWidget, [](auto&) {})

void SteeringView::layout(const UiView& view, std::vector<UiItem>& out) const {
  if (!controls || controls->scheme == 0) return;
  UiItem item;
  item.kind = UiItem::Kind::Icon;
  item.object = gameObject().ref();
  const float s = view.scale;
  if (controls->wheelSteering()) {
    item.icon = UiIcon::Wheel;
    // A steering value of -0.5 draws the wheel at -60 degrees.
    item.turn = controls->steering() * kWheelLock;
    // The 200 is the icon's own height, which leaves the margin below it.
    item.rect = {view.safe.x + kUiSafeMargin * s, view.height - (kUiSafeMargin + 200) * s, 200 * s, 200 * s};
  } else {
    item.icon = UiIcon::Tilt;
    item.rect = {view.safe.x + (kUiSafeMargin + 60) * s, view.height - (kUiSafeMargin + 170) * s, 110 * s,
                 110 * s};
    item.text = "倾斜手机转向";
    item.textSize = 20 * s;
  }
  item.color = Color::white();
  out.push_back(std::move(item));
}

}  // namespace pm
