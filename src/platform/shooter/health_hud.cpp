/*
 * Shows the player's health and the hits it takes. The bar copies the health fraction into its
 * image. The flash finds a hit by comparing the health with the value it saw last, while the
 * markers walk the numbered recent hits and remember the last number taken in. Both fade on
 * unscaled time and pass their jolts to the engine's CameraShake. A marker keeps its source in
 * world space and layout works out the bearing afresh, so the arrows swing round as the view
 * turns.
 */
#include "platform/shooter/health_hud.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera_shake.h"
#include "platform/render/texture.h"

namespace pm {

PM_DEFINE_COMPONENT(HealthBar, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(DamageFlash, ::pm::Component, [](auto& c) { c.op("Flash", &DamageFlash::Flash); })
PM_DEFINE_COMPONENT(DamageMarkers, ::pm::UiWidget, [](auto&) {})

void HealthBar::Update() {
  Ref<Image> bar = getComponent<Image>();
  if (!bar) throw SceneError("the health bar has no image");
  if (!health) throw SceneError("the health bar has no health to show");
  bar->setFillAmount(health->fraction());
}

void DamageFlash::Flash(float damage) {
  // With heavyHit at 12, damage 6 gives 0.5, damage 1 is raised to 0.25 and the default of 1e9
  // gives 1. The floor under heavyHit prevents a division by zero.
  const float share = std::clamp(damage / std::max(heavyHit, 1e-3f), 0.25f, 1.0f);
  alpha_ = std::min(peakAlpha, alpha_ + peakAlpha * share);
  engine().extension<CameraShake>().addTrauma(hitTrauma * share);
  apply();
}

void DamageFlash::Update() {
  if (health) {
    // A negative last_ means no health has been seen yet, so the first frame cannot pass for a
    // fall.
    if (last_ >= 0 && health->health < last_) {
      Flash(last_ - health->health);
      if (speaker) speaker->PlayOneShot(sound);
    }
    last_ = health->health;
  }
  if (alpha_ <= 0) return;
  // A glow of peakAlpha is gone after fadeSeconds; a fade time of zero or less clears it in one
  // update.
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

float DamageMarkers::bearing(Vec3 source) const {
  const GameObject* v = camera.get();
  if (!v) return 0;
  Vec3 ahead = v->forward(), to = source - v->position();
  ahead.y = to.y = 0;
  // With no horizontal direction to compare, as for a source straight overhead, the hit counts as
  // ahead.
  if (ahead.length() < 1e-4f || to.length() < 1e-4f) return 0;
  // Clockwise seen from above is a positive cross product's up part.
  const float deg = std::atan2(cross(ahead, to).y, dot(ahead, to)) * 57.29578f;
  return deg < 0 ? deg + 360 : deg;
}

void DamageMarkers::Update() {
  const float dt = static_cast<float>(engine().unscaledDeltaTime());
  // Ageing comes before the new hits are added, so a fresh marker starts its first frame at age 0.
  for (Marker& m : markers_) m.age += dt;
  std::erase_if(markers_, [&](const Marker& m) { return m.age >= fadeSeconds; });
  if (!health) return;
  for (const PlayerHealth::Hit& hit : health->recentHits()) {
    // Hits stay in the list for many frames; their rising numbers keep each from being marked and
    // kicked twice.
    if (hit.number <= shown_) continue;
    shown_ = hit.number;
    markers_.push_back({hit.source, 0});
    if (static_cast<int>(markers_.size()) > std::max(most, 0)) markers_.erase(markers_.begin());
    // Knocked away from it: a hit ahead tips the view up, one from the right turns it left.
    const float b = bearing(hit.source) / 57.29578f;
    const float k = kickDegrees * std::clamp(hit.amount / std::max(heavyHit, 1e-3f), 0.25f, 1.0f);
    engine().extension<CameraShake>().kick(-k * std::cos(b), -k * std::sin(b));
  }
}

std::shared_ptr<Sprite> DamageMarkers::arrow(float bearing) {
  constexpr int kSteps = 16, kSize = 48;
  static std::array<std::shared_ptr<Sprite>, kSteps> made;
  // Rounds to the nearest 22.5 degrees: 90 gives step 4, while 350 rounds to 16 and wraps to 0.
  // Each picture is built on first use and then shared by all markers.
  const int step = static_cast<int>(std::lround(bearing / (360.0f / kSteps))) % kSteps;
  std::shared_ptr<Sprite>& sprite = made[static_cast<size_t>(step < 0 ? step + kSteps : step)];
  if (sprite) return sprite;
  auto tex = std::make_shared<Texture>();
  tex->name = "HitMarker" + std::to_string(step);
  tex->width = tex->height = kSize;
  tex->rgba.resize(kSize * kSize * 4);
  const float turn = static_cast<float>(step) * (6.2831853f / kSteps), c = (kSize - 1) / 2.0f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Turned back to pointing up (-y on the screen): a wedge, its tip at the top, notched below.
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      const float u = dx * std::cos(turn) + dy * std::sin(turn),
                  v = -dx * std::sin(turn) + dy * std::cos(turn);
      // The wedge runs from v = -20 to v = 12, and its half width grows from 0 at the tip to 16 at
      // the back.
      const float t = (v + 20) / 32;  // 0 at the tip, 1 at the back
      const bool in = t >= 0 && t <= 1 && std::abs(u) <= 16 * t && v <= 12 - std::abs(u) * 0.6f;
      uint8_t* px = &tex->rgba[static_cast<size_t>((y * kSize + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = in ? 255 : 0;
    }
  }
  sprite = Sprite::create(tex, {0, 0, kSize, kSize});
  return sprite;
}

void DamageMarkers::layout(const UiView& view, std::vector<UiItem>& out) const {
  for (const Marker& m : markers_) {
    const float b = bearing(m.source), rad = b / 57.29578f, s = size * view.scale;
    UiItem item;
    item.kind = UiItem::Kind::Bar;
    item.object = gameObject().ref();
    item.sprite = arrow(b);
    // Screen y grows downwards, hence the minus: bearing 0 lands above the middle, 90 to its
    // right.
    const float cx = view.width / 2 + std::sin(rad) * radius * view.scale,
                cy = view.height / 2 - std::cos(rad) * radius * view.scale;
    item.rect = {cx - s / 2, cy - s / 2, s, s};
    item.color = {1, 0.15f, 0.1f, std::clamp(1 - m.age / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f)};
    out.push_back(std::move(item));
  }
}

}  // namespace pm
