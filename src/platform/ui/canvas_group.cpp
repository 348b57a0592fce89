/*
 * Eases a group's alpha over game time and combines the groups above an object into one opacity
 * and one tap answer. fadeOut and fadeIn set a target and a rate, Update moves alpha by them, and
 * finish ends the fade and makes the group whole.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(CanvasGroup, ::pm::Component, [](auto&) {})

namespace {
float clamped(float a) {
  return std::isnan(a) ? 1.0f : std::clamp(a, 0.0f, 1.0f);
}
float rateFor(float seconds) {
  // Zero, negative, NaN or infinite durations get a rate so large that the first Update with time
  // elapsed completes the fade.
  return seconds > 0 && std::isfinite(seconds) ? 1 / seconds : 1e9f;
}
}  // namespace

void CanvasGroup::fadeOut(float seconds) {
  if (!gameObject().activeInHierarchy()) {
    // Nothing on screen to fade: off as it would be at the end.
    finish();
    gameObject().setActive(false);
    return;
  }
  interactable = false;
  alpha = clamped(alpha);
  target_ = 0;
  rate_ = rateFor(seconds);
}

void CanvasGroup::fadeIn(float seconds) {
  if (!gameObject().activeInHierarchy()) alpha = 0;
  gameObject().setActive(true);
  interactable = true;
  alpha = clamped(alpha);
  target_ = 1;
  rate_ = rateFor(seconds);
  // Already opaque, so there is nothing to ease; this also drops a fade-out that had not yet moved
  // alpha.
  if (alpha >= 1) rate_ = 0;
}

void CanvasGroup::Update() {
  if (rate_ <= 0) return;
  const float step = rate_ * static_cast<float>(engine().deltaTime());
  // min and max stop exactly on the target, which the equality test below relies on.
  alpha = target_ > alpha ? std::min(target_, alpha + step) : std::max(target_, alpha - step);
  if (alpha != target_) return;
  const bool off = target_ <= 0;
  // Clears the rate before switching off, so OnDisable finds no fade to end.
  finish();
  if (off) gameObject().setActive(false);
}

void CanvasGroup::OnDisable() {
  if (fading()) finish();
}

void CanvasGroup::finish() {
  rate_ = 0;
  alpha = 1;
  interactable = true;
}

float groupAlpha(const GameObject& object) {
  float a = 1;
  for (const GameObject* g = &object; g && a > 0; g = g->parent().get()) {
    Ref<CanvasGroup> group = g->getComponent<CanvasGroup>();
    if (group && group->enabled()) a *= clamped(group->alpha);
  }
  return a;
}

bool groupInteractable(const GameObject& object) {
  for (const GameObject* g = &object; g; g = g->parent().get()) {
    Ref<CanvasGroup> group = g->getComponent<CanvasGroup>();
    if (group && group->enabled() && !group->interactable) return false;
  }
  return true;
}

}  // namespace pm
