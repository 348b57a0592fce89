/*
 * Registers three operations under string names, all acting on the one target; Toggle picks the
 * new state from the target's current activeSelf.
 */
#include "platform/ui/ui_toggle.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(UiToggle, ::pm::Component, [](auto& c) {
  c.op("Show", &UiToggle::Show);
  c.op("Hide", &UiToggle::Hide);
  c.op("Toggle", &UiToggle::Toggle);
})

void UiToggle::Show() {
  target->setActive(true);
}
void UiToggle::Hide() {
  target->setActive(false);
}
void UiToggle::Toggle() {
  target->setActive(!target->activeSelf());
}

}  // namespace pm
