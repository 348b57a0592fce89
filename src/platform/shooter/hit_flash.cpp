/*
 * Each update compares the hit points with those of the update before; a fall, or a pending
 * request, paints the hierarchy and sets the end time. The saved colours are the only way back, so
 * both the timeout and disabling go through restore.
 */
#include "platform/shooter/hit_flash.h"

#include <functional>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/shooter/character_damage.h"

namespace pm {

PM_DEFINE_COMPONENT(HitFlash, ::pm::Component, [](auto&) {})

void HitFlash::Update() {
  Ref<CharacterDamage> damage = getComponent<CharacterDamage>();
  const float hp = damage ? damage->hitPoints : 0;
  const bool hit = pending_ || (damage && lastHitPoints_ >= 0 && hp < lastHitPoints_);
  lastHitPoints_ = damage ? hp : -1;
  pending_ = false;
  if (hit) {
    // A hit during a flash only extends it: saving again would record the flash colour as the
    // object's own.
    if (!flashing()) {
      std::function<void(GameObject&)> paint = [&](GameObject& g) {
        if (Ref<Renderer> r = g.getComponent<Renderer>()) {
          saved_.push_back({g.ref(), r->material().color});
          r->material().color = {flash.r, flash.g, flash.b, r->material().color.a};
        }
        for (long long i = 0; i < static_cast<long long>(g.childCount()); ++i) {
          if (ObjRef c = g.child(i)) paint(*c);
        }
      };
      paint(gameObject());
    }
    until_ = engine().time() + duration;
  } else if (flashing() && engine().time() >= until_) {
    restore();
  }
}

void HitFlash::OnDisable() {
  restore();
}

void HitFlash::restore() {
  for (const Saved& s : saved_) {
    // An object destroyed during the flash is skipped.
    if (GameObject* g = s.object.get()) {
      if (Ref<Renderer> r = g->getComponent<Renderer>()) r->material().color = s.color;
    }
  }
  saved_.clear();
  until_ = -1;
}

}  // namespace pm
