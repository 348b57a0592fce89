/*
 * Both pieces poll the player's health each frame: the bar copies its fraction into the image, and
 * the flash compares it with the value it kept.
 */
#include "platform/shooter/health_hud.h"

#include <algorithm>

namespace pm {

PM_DEFINE_COMPONENT(HealthBar, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(DamageFlash, ::pm::Component, [](auto& c) { c.op("Flash", &DamageFlash::Flash); })

void HealthBar::Update() {
  Ref<Image> bar = getComponent<Image>();
  if (!bar) throw SceneError("the health bar has no image");
  if (!health) throw SceneError("the health bar has no health to show");
  bar->setFillAmount(health->fraction());
}

void DamageFlash::Flash() {
  alpha_ = peakAlpha;
  apply();
}

void DamageFlash::Update() {
  if (health) {
    // last_ starts at -1, so the first frame only records the health; a rise lights nothing.
    if (last_ >= 0 && health->health < last_) {
      Flash();
      if (speaker) speaker->PlayOneShot(sound);
    }
    last_ = health->health;
  }
  if (alpha_ <= 0) return;
  // With the defaults, a 0.1 s frame takes off 0.6 * 0.1 / 0.5 = 0.12.
  float step =
      fadeSeconds > 0 ? peakAlpha * static_cast<float>(engine().unscaledDeltaTime()) / fadeSeconds : alpha_;
  alpha_ = std::max(0.0f, alpha_ - step);
  apply();
}

void DamageFlash::apply() {
  for (const Ref<Image>& edge : edges) {
    if (edge) edge->color.a = alpha_;
  }
}

}  // namespace pm
