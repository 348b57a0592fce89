#include "platform/shooter/health_hud.h"

#include <algorithm>

#include "platform/render/camera_shake.h"

namespace pm {

PM_DEFINE_COMPONENT(HealthBar, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(DamageFlash, ::pm::Component, [](auto& c) { c.op("Flash", &DamageFlash::Flash); })

void HealthBar::Update() {
  Ref<Image> bar = getComponent<Image>();
  if (!bar) throw SceneError("the health bar has no image");
  if (!health) throw SceneError("the health bar has no health to show");
  bar->setFillAmount(health->fraction());
}

void DamageFlash::Flash(float damage) {
  const float share = std::clamp(damage / std::max(heavyHit, 1e-3f), 0.25f, 1.0f);
  alpha_ = std::min(peakAlpha, alpha_ + peakAlpha * share);
  engine().extension<CameraShake>().addTrauma(hitTrauma * share);
  apply();
}

void DamageFlash::Update() {
  if (health) {
    if (last_ >= 0 && health->health < last_) {
      Flash(last_ - health->health);
      if (speaker) speaker->PlayOneShot(sound);
    }
    last_ = health->health;
  }
  if (alpha_ <= 0) return;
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
