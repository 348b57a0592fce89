#include "game/traffic/s_pedestrain_controller.h"

#include <cmath>

#include "game/traffic/fall_over.h"
#include "game/traffic/s_traffic_manager.h"
#include "game/traffic/s_waypoint_manager.h"
#include "game/traffic/traffic_prefabs.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(S_PedestrainController, ::pm::Component, [](auto& c) {
  c.op("UpdateAnimator", &S_PedestrainController::UpdateAnimator);
  c.op("Is_Stop", &S_PedestrainController::Is_Stop);
})

namespace {
// At or above this relative speed a bump knocks the pedestrian down.
constexpr float kKnockDownSpeed = 1.0f;
constexpr float kStandingFriction = 0.5f;
// Contacts this close above the feet are the ground the figure stands on.
constexpr float kFootContact = 0.15f;

// Rotations within a few hundredths of a degree of each other.
bool sameHeading(Quat a, Quat b) {
  return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1 - 1e-7f;
}

bool onABody(const GameObject& g) {
  for (const GameObject* o = &g; o; o = o->parent().get()) {
    if (o->getComponent<Rigidbody>()) return true;
  }
  return false;
}
}  // namespace

bool S_PedestrainController::isGround(const Collision& collision) const {
  // Whatever its tag ("Roads" in the city): something fixed that the figure touches at its feet.
  return collision.point.y <= gameObject().position().y + kFootContact && !onABody(*collision.other);
}

void S_PedestrainController::UpdateAnimator(std::string st) {
  anim_->SetTrigger(st);
  speed = st == "run" ? 1.5f : 1.0f;
}

void S_PedestrainController::Is_Stop(bool flag) {
  // Walking, the velocity is set every step and friction with the ground would only hold it below
  // its speed; standing, friction is what brings the figure to rest.
  rb_->setFriction(flag ? kStandingFriction : 0.0f);
  if (flag) {
    animation_State = "idle";
    UpdateAnimator("idle");
    isStop = true;
  } else {
    isStop = false;
    animation_State = "walk";
    UpdateAnimator("walk");
  }
}

void S_PedestrainController::OnEnable() {
  waypoints::chooseFirstNode(path, startNode, currentNode);
}

void S_PedestrainController::Start() {
  anim_ = getComponent<Animator>();
  rb_ = getComponent<Rigidbody>();
  animation_State = "walk";
  rb_->setFreezeRotation(true, true, true);
  rb_->setFriction(0);
  UpdateAnimator("walk");
  nodes = waypoints::nodeList(*path);
}

void S_PedestrainController::FixedUpdate() {
  GameObject& self = gameObject();
  const GameObject::Pose pose = self.worldPose();
  const Vec3 position = pose.position;
  if (distance(position, S_TrafficManager::center) > S_TrafficManager::radius) {
    // Every step while outside, so the "idle" trigger is set again each time.
    Is_Stop(true);
    return;
  }
  if (isStop && !intrigger) {
    log("........");
    Is_Stop(false);
  }
  if (isStop) return;
  rb_->setVelocity(pose.rotation.forward() * speed);
  Vec3 node = waypoints::nodePosition(nodes, currentNode);
  if (waypoints::moveOn(position, node, nodes, currentNode))
    node = waypoints::nodePosition(nodes, currentNode);
  // Looks at the node as GameObject::lookAt does, from the pose already read. Walking straight at
  // it, the heading does not change: the object is left alone, and so is its body.
  const Vec3 toNode = node - position;
  if (toNode.length() > 1e-6f) {
    const Quat look = Quat::lookRotation(toNode);
    if (!sameHeading(look, pose.rotation)) self.setRotation(look);
  }
}

void S_PedestrainController::OnCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.other.get();
  if (!other || other->compareTag("Untagged") || isGround(collision)) return;
  isStop = true;
  // Only something that moves knocks a figure down (a car, the player, a projectile): walking into
  // a fixed thing, a wall or a robot standing on the pavement, is a bump at its own walking speed.
  if (collision.relativeVelocity.length() < kKnockDownSpeed || !onABody(*other)) {
    UpdateAnimator("hit");
    return;
  }
  ObjRef doll = engine().spawn(Ragdoll, gameObject().position(), Quat::identity());
  // The doll wears this figure's clothes and falls the way it was pushed.
  if (Ref<FallOver> fall = doll ? doll->getComponent<FallOver>() : Ref<FallOver>{}) {
    fall->towards = collision.relativeVelocity.z > 0 ? -1.0f : 1.0f;
    dressRagdollLike(*doll, gameObject());
  }
  engine().destroy(object());
}

void S_PedestrainController::OnTriggerStay(const Contact&) {
  isStop = true;
  intrigger = true;
  Is_Stop(true);
}

void S_PedestrainController::OnTriggerExit(const Contact&) {
  Is_Stop(false);
  intrigger = false;
}

}  // namespace pm
