#include "platform/shooter/fps_player.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/input_control.h"
#include "platform/shooter/shooter_events.h"

namespace pm {

PM_DEFINE_COMPONENT(FPSPlayer, ::pm::Component, [](auto& c) { c.op("delay", &FPSPlayer::delay); })

void FPSPlayer::FixedUpdate() {
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  if (!body || body->isKinematic()) return;
  const InputState& in = engine().extension<InputState>();
  GameObject& self = gameObject();
  float turn = in.axis("MouseX") * turnSpeed * lookGain * static_cast<float>(engine().deltaTime());
  if (Ref<Aim> aim = getComponent<Aim>()) {
    bool moving = turn != 0 || in.axis("Vertical") != 0 || in.axis("Horizontal") != 0;
    turn = aim->steer(turn, moving);
  }
  if (turn != 0) self.setRotation(Quat::angleAxis(turn, Vec3::up()) * self.rotation());
  Vec3 forward = self.forward(), right = self.right();
  forward.y = right.y = 0;
  Vec3 walk =
      (forward.normalized() * in.axis("Vertical") + right.normalized() * in.axis("Horizontal")) * walkSpeed;
  Vec3 v = body->velocity();
  // Standing: no vertical motion for two steps in a row. Gravity changes it by 0.2 a step, so the
  // top of a jump never counts, and there is no jumping again in the air.
  standingSteps_ = std::abs(v.y) < 0.05f ? standingSteps_ + 1 : 0;
  Ref<InputControl> own = getComponent<InputControl>();
  bool jump = (own && own->jump.take()) || in.held("Jump");
  if (jump && standingSteps_ >= 2) {
    v.y = jumpSpeed;
    standingSteps_ = 0;
  }
  body->setVelocity({walk.x, v.y, walk.z});  // gravity keeps the vertical part
}

void FPSPlayer::OnTriggerEnter(const Contact& contact) {
  // A round that touched the robot and something else in the same step may be gone already.
  if (!contact.other || !contact.other->compareTag("L1_Complete")) return;
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  if (!body) throw SceneError("the robot's player has no rigid body");
  body->setKinematic(true);
  Invoke("delay", 2);
}

void FPSPlayer::delay() {
  engine().extension<ShooterEvents>().goalReached.emitFrom(*this, "delay", *this);
}

}  // namespace pm
