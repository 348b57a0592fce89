/*
 * Copies the player's pose onto the body, then draws the limbs' motion from the player's level
 * speed, which both advances cycle_ and sets how wide they swing. The same amount fades the
 * breathing out, so from walkSpeed up only the limbs move. Update() throws when no player is set.
 */
#include "platform/shooter/body_rig.h"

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
  for (const Limb& limb : limbs) {
    if (!limb.part) continue;
    float angle = std::sin((cycle_ + limb.phase) * kTau) * limb.swing * amount;
    Quat turn = Quat::angleAxis(angle, Vec3::right());
    limb.part->setLocalRotation(turn);
    // The hang is turned along with the part, so the limb pivots at its joint and not about its
    // own centre.
    limb.part->setLocalPosition(limb.joint + turn.rotate(limb.hang));
  }

  // Rest positions are taken again only when the number of parts changes; reading them each frame
  // would add one breath onto the last.
  if (upperRest_.size() != upper.size()) {
    upperRest_.clear();
    for (const ObjRef& part : upper) upperRest_.push_back(part ? part->localPosition() : Vec3{});
  }
  breath_ = std::fmod(breath_ + dt / 3.0f, 1.0f);  // one breath in 3 s
  const float rise = std::sin(breath_ * kTau) * 0.03f * (1 - amount);
  for (size_t i = 0; i < upper.size(); ++i) {
    if (upper[i]) upper[i]->setLocalPosition(upperRest_[i] + Vec3{0, rise, 0});
  }
}

}  // namespace pm
