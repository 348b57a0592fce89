#include "kits/shooter/body_rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(BodyRig, ::pm::Component, [](auto&) {})

void BodyRig::Update() {
  if (!player) throw SceneError("the body has no player to follow");
  GameObject& body = gameObject();
  body.setPosition(player->position());
  body.setRotation(player->rotation());

  Vec3 v;
  if (Ref<Rigidbody> rb = player->getComponent<Rigidbody>()) v = rb->velocity();
  v.y = 0;
  const float speed = v.length();
  const float dt = static_cast<float>(engine().deltaTime());
  if (strideLength > 0) cycle_ = std::fmod(cycle_ + speed * dt / strideLength, 1.0f);
  const float amount = walkSpeed > 0 ? std::min(speed / walkSpeed, 1.0f) : 0.0f;
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  // Standing, the body breathes: one slow breath in 3 s, a little rise, roll and nod, and the
  // arms sway about their shoulders with it.
  breath_ = std::fmod(breath_ + dt / 3.0f, 1.0f);
  const float still = 1 - amount;
  const float breath = std::sin(breath_ * kTau);
  for (const Limb& limb : limbs) {
    if (!limb.part) continue;
    float angle = std::sin((cycle_ + limb.phase) * kTau) * limb.swing * amount +
                  std::sin((breath_ + limb.phase * 0.5f) * kTau) * limb.idle * still;
    // A kicked limb swings back about its joint and slides back with its kick.
    Vec3 back;
    for (const Kick& k : kicks_) {
      if (k.part != limb.part) continue;
      angle += k.pitch * kickNow(k);
      back = {0, 0, -k.back * kickNow(k)};
    }
    Quat turn = Quat::angleAxis(angle, Vec3::right());
    limb.part->setLocalRotation(turn);
    limb.part->setLocalPosition(limb.joint + turn.rotate(limb.hang) + back);
  }

  if (upperRest_.size() != upper.size()) {
    upperRest_.clear();
    for (const ObjRef& part : upper) upperRest_.push_back(part ? part->localPosition() : Vec3{});
  }
  const float rise = breath * 0.03f * still;
  const Quat sway = Quat::euler(breath * 1.5f * still, 0, std::sin(breath_ * kTau * 0.5f) * 2.0f * still);
  for (size_t i = 0; i < upper.size(); ++i) {
    if (!upper[i]) continue;
    upper[i]->setLocalPosition(upperRest_[i] + Vec3{0, rise, 0});
    upper[i]->setLocalRotation(sway);
  }

  // Parts the rig does not pose itself take their kick about their rest pose, and get it back.
  for (auto k = kicks_.begin(); k != kicks_.end();) {
    GameObject* part = k->part.get();
    const bool over = kickNow(*k) <= 0;
    if (part && !k->limb) applyKick(*part, *k);
    k = over || !part ? kicks_.erase(k) : k + 1;
  }
}

float BodyRig::kickNow(const Kick& k) const {
  const float u = static_cast<float>(engine().time() - k.from) / std::max(k.seconds, 1e-3f);
  return u >= 1 ? 0 : (1 - u) * (1 - u);
}

void BodyRig::applyKick(GameObject& part, const Kick& k) const {
  const float now = kickNow(k);
  part.setLocalRotation(k.restRotation * Quat::angleAxis(-k.pitch * now, Vec3::right()));
  part.setLocalPosition(k.restPosition + k.restRotation.rotate({0, 0, -k.back * now}));
}

void BodyRig::kick(ObjRef part, float back, float pitch, float seconds) {
  if (!part) return;
  Kick k{part, back, pitch, seconds, engine().time(), false, part->localPosition(), part->localRotation()};
  k.limb = std::any_of(limbs.begin(), limbs.end(), [&](const Limb& l) { return l.part == part; });
  // A shot while the last one's kick is still on: it starts again from the same rest pose.
  for (Kick& old : kicks_) {
    if (old.part != part) continue;
    k.restPosition = old.restPosition;
    k.restRotation = old.restRotation;
    old = k;
    return;
  }
  kicks_.push_back(k);
}

}  // namespace pm
