#include "game/mission/kill_popup.h"

#include <algorithm>

#include "game/mission/level_managers.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"

namespace pm {

PM_DEFINE_COMPONENT(KillPopup, ::pm::Component, [](auto&) {})

void KillPopup::Update() {
  Ref<Text> text = getComponent<Text>();
  Ref<UiPlacement> place = getComponent<UiPlacement>();
  if (place && !placed_) baseY_ = place->y, placed_ = true;
  const int count = LevelManagers::Count;
  if (last_ >= 0 && count > last_) {
    ++shown;
    since_ = engine().realTime();
  }
  last_ = count;
  const float t = since_ < 0 ? 1 : static_cast<float>(engine().realTime() - since_) / showSeconds;
  if (text) {
    // No text between kills: a HUD label with text sits on a pill, seen even when the text is clear.
    text->setText(t < 1 ? "+1" : "");
    text->color.a = t < 1 ? 1 - t * t : 0;
  }
  if (place) place->y = baseY_ - rise * std::min(t, 1.0f);
}

}  // namespace pm
