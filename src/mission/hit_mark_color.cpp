/*
 * Update decides whether the crosshair is on target, from the aim if there is one and otherwise by
 * its own raycast, then sets colour and size. pulse() only stamps the time; drawnSize() derives
 * the swelling from it.
 */
#include "mission/hit_mark_color.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/ui_placement.h"

namespace pm {

PM_DEFINE_COMPONENT(HitMarkColor, ::pm::Component, [](auto& c) { c.op("pulse", &HitMarkColor::pulse); })

void HitMarkColor::pulse() {
  // Measured from the last pulse, ticked or not: pulses at 0, 0.04 and 0.08 s tick once.
  const bool ticked = engine().time() - pulsedAt_ < tickWindow;
  pulsedAt_ = engine().time();
  if (!ticked && speaker && tick) speaker->PlayOneShot(tick);
}

float HitMarkColor::drawnSize() const {
  float t = static_cast<float>(engine().time() - pulsedAt_) / pulseTime;
  if (t < 0 || t >= 1) return size;
  // Eases out quadratically: halfway through, size 24 draws as 24 * (1 + 0.6 * 0.25) = 27.6.
  return size * (1 + pulseGrowth * (1 - t) * (1 - t));
}

void HitMarkColor::Update() {
  if (aim) {
    Aim::Point p = aim->point();
    onTarget = static_cast<bool>(p.target);
  } else {
    GameObject& self = gameObject();
    rays = {self.position(), self.forward()};
    hit = engine().extension<PhysicsWorld>().raycast(rays.origin, rays.direction, PhysicsWorld::kUnlimited);
    onTarget = hit && hit->object && hit->object->compareTag("Flesh");
  }
  if (!crossair) return;
  crossair->color = onTarget ? Color{1, 0.2f, 0.15f, 1} : Color::white();
  if (Ref<UiPlacement> place = crossair->getComponent<UiPlacement>()) {
    float s = drawnSize();
    place->width = place->height = s;
  }
}

}  // namespace pm
