/*
 * Finds the plate a shot meets first and plays out the hit. shields() only measures, while Hit()
 * makes the effects and stamps lastStagger_, from which staggering() and the lean in Update() are
 * both worked out. setOpen() changes open_ at once and shields() goes by it, while Update() slides
 * the chest plate after it over the next frames.
 */
#include "platform/shooter/armour.h"

#include <algorithm>

#include "platform/audio/play_at.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/hit_flash.h"

namespace pm {

PM_DEFINE_COMPONENT(Armour, ::pm::Component, [](auto&) {})

namespace {
constexpr float kChestSlide = 0.6f;  // metres up when fully open
constexpr float kOpenSpeed = 6;      // of the slide per second
constexpr float kLeanDegrees = 12;
}  // namespace

std::optional<Vec3> Armour::shields(Vec3 from, Vec3 dir, const GameObject* zone) const {
  std::optional<float> core;
  if (zone) {
    if (Ref<BoxCollider> box = zone->getComponent<BoxCollider>())
      core = rayEntersBox(from, dir, *zone, box->size(), box->center());
  }
  std::optional<float> nearest;
  for (const ObjRef& plate : plates) {
    if (!plate || !plate->activeInHierarchy() || (open_ && plate == chest)) continue;
    Ref<BoxCollider> box = plate->getComponent<BoxCollider>();
    if (!box) continue;
    auto enter = rayEntersBox(from, dir, *plate, box->size(), box->center());
    if (enter && (!nearest || *enter < *nearest)) nearest = enter;
  }
  // A tie goes to the plate: with both entered at 2 m the core is not nearer, so the plate's point
  // is returned.
  if (!nearest || (core && *core < *nearest)) return std::nullopt;
  return from + dir * *nearest;
}

void Armour::Hit(Vec3 at, Vec3 dir) {
  ++hits;
  if (!spark.empty()) engine().destroy(engine().spawn(spark, at), 0.5);
  if (ping) playAt(engine(), ping, at);
  if (Ref<HitFlash> flash = getComponent<HitFlash>()) flash->flashNow();
  if (engine().time() - lastStagger_ < staggerEvery) return;
  lastStagger_ = engine().time();
  ++staggers;
  Vec3 push{dir.x, 0, dir.z};
  push = push.normalized();
  Ref<EnemyAI> ai = getComponent<EnemyAI>();
  // Knocked back only as far as it could step: never into a wall.
  const Vec3 from = gameObject().position(), to = from + push * knockback;
  gameObject().setPosition(ai && ai->reach ? ai->reach(from, to) : to);
  // The axis lies level and square to the push, and is brought into the character's own space
  // because Update() sets it as a local rotation.
  lean_ = gameObject().rotation().conjugate().rotate(cross(Vec3::up(), push));
  if (ai) ai->interrupt();
}

bool Armour::staggering() const {
  return engine().time() - lastStagger_ < staggerTime;
}

void Armour::setOpen(bool open) {
  open_ = open;
  if (glow) glow->setActive(open);
}

void Armour::Update() {
  const float dt = static_cast<float>(engine().deltaTime());
  openness_ = std::clamp(openness_ + (open_ ? 1 : -1) * kOpenSpeed * dt, 0.0f, 1.0f);
  if (chest) {
    // Read once, before the first offset, so that slides start from the rest position and do not
    // add up.
    if (!homeKnown_) chestHome_ = chest->localPosition(), homeKnown_ = true;
    chest->setLocalPosition(chestHome_ + Vec3{0, kChestSlide * openness_, 0});
  }
  if (body) {
    float t = static_cast<float>(engine().time() - lastStagger_) / staggerTime;
    // Fades as a square: with staggerTime 0.3, 0.15 s after the hit t is 0.5 and the lean 3
    // degrees.
    float lean = t >= 0 && t < 1 ? kLeanDegrees * (1 - t) * (1 - t) : 0;
    body->setLocalRotation(lean > 0 && lean_.length() > 0.5f ? Quat::angleAxis(lean, lean_)
                                                             : Quat::identity());
  }
}

}  // namespace pm
