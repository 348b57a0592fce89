// The opacity of a group of UI. Everything laid out under the object (shapes, button faces and the
// discs behind icon buttons, labels, pictures, widgets) is drawn at `alpha` times its own colour;
// groups inside groups multiply. A group at 0 is left out of the layout, so it is neither drawn nor
// tapped. One that is not `interactable` is still drawn, but taps go through it as if it were not
// there (a HUD on its way out). `fadeOut` and `fadeIn` ease a whole screen part out and in over
// game time.
#pragma once

#include "platform/engine/component.h"

namespace pm {

class CanvasGroup : public Component {
  PM_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;

  // Takes no taps from now, fades to nothing over `seconds`, then switches the object off and
  // leaves the group whole again (alpha 1, interactable) for whoever shows the object next.
  void fadeOut(float seconds);
  // Switches the object on and fades it in over `seconds` from where it stands (nothing, if it
  // was off); it takes taps at once, since what a player sees coming is theirs to press.
  void fadeIn(float seconds);
  bool fading() const { return rate_ > 0; }

  void Update() override;
  // Switched off mid-fade by someone else: the fade is over, the group whole.
  void OnDisable() override;

 private:
  void finish();
  float target_ = 1;
  float rate_ = 0;  // alpha per second towards target_; 0: no fade
};

// The product of the alphas of the enabled groups on the object and above it, clamped to 0..1 (a
// broken alpha counts as 1), and whether all of them take taps.
float groupAlpha(const GameObject& object);
bool groupInteractable(const GameObject& object);

}  // namespace pm
