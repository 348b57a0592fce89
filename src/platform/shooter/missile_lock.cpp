/*
 * Holds a target near the crosshair until it counts as locked, and draws a ring over it. Update
 * picks the candidate, times the hold and measures its motion; point and leadPoint answer from
 * that state, and the ring draws only what point returns. Losing or changing the candidate resets
 * the lock and the motion together.
 */
#include "platform/shooter/missile_lock.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/shooter/character_damage.h"

namespace pm {

PM_DEFINE_COMPONENT(MissileLock, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(LockRing, ::pm::UiWidget, [](auto&) {})

void MissileLock::Update() {
  std::optional<Aim::Point> near = aim ? aim->nearestInCone(cone, range, candidate_.get()) : std::nullopt;
  if (!near || !near->target) {
    drop();
    return;
  }
  const double now = engine().time();
  if (near->target != candidate_) {
    drop();
    candidate_ = near->target;
    since_ = now;
  }
  // The small tolerance keeps rounding in the clock from delaying the lock by a frame.
  locked_ = now - since_ >= holdSeconds - 1e-6;
  // Its motion, for leading a missile: where its zone was the frame before.
  const Vec3 at = aim->zoneMiddle(*candidate_);
  const float dt = static_cast<float>(engine().deltaTime());
  // A new candidate has no earlier position, so its velocity stays zero for the first frame; a
  // zero time step keeps the old value.
  if (tracked_ && dt > 0) velocity_ = (at - last_) * (1 / dt);
  last_ = at;
  tracked_ = true;
}

void MissileLock::drop() {
  candidate_ = {};
  locked_ = false;
  tracked_ = false;
  velocity_ = {};
}

std::optional<Vec3> MissileLock::point() const {
  ObjRef target = locked();
  if (!target || !aim) return std::nullopt;
  Ref<CharacterDamage> life = target->getComponent<CharacterDamage>();
  // Checked again here because the target may have died or been switched off since the last
  // update.
  if (!target->activeInHierarchy() || (life && life->dead)) return std::nullopt;
  return aim->zoneMiddle(*target);
}

std::optional<Vec3> MissileLock::leadPoint(Vec3 muzzle, float speed) const {
  std::optional<Vec3> at = point();
  if (!at || speed <= 0) return at;
  // Two rounds are close enough: the robots walk at a few metres a second.
  Vec3 aimAt = *at;
  // For a target 30 m away crossing at 3 m/s and a speed of 30, the first round leads by 3 m, the
  // second by about 3.02 m.
  for (int i = 0; i < 2; ++i) aimAt = *at + velocity_ * (distance(aimAt, muzzle) / speed);
  return aimAt;
}

void LockRing::layout(const UiView& view, std::vector<UiItem>& out) const {
  std::optional<Vec3> at = lock ? lock->point() : std::nullopt;
  const Camera* camera = frameCamera(view.engine);
  if (!at || !camera || !(view.width > 0 && view.height > 0)) return;
  const GameObject& eye = camera->gameObject();
  const Quat r = eye.rotation();
  const Vec3 rel = *at - eye.position();
  const float z = dot(rel, r.forward());
  // Behind the eye or almost at it, the division by z would give a false or huge position.
  if (z < 0.1f) return;
  const float t = 1.0f / std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
  // Both run from -1 to 1 across the view. With a 90 degree field t is 1, so a point 10 ahead and
  // 5 to the right in a 2:1 view has sx 0.25.
  const float sx = dot(rel, r.right()) * t / (view.width / view.height) / z, sy = dot(rel, r.up()) * t / z;
  UiItem item;
  item.kind = UiItem::Kind::Bar;
  item.object = gameObject().ref();
  item.sprite = ring;
  item.color = color;
  const float s = size * view.scale;
  item.rect = {view.width / 2 * (1 + sx) - s / 2, view.height / 2 * (1 - sy) - s / 2, s, s};
  out.push_back(std::move(item));
}

}  // namespace pm
