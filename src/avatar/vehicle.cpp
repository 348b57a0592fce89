/*
 * Keeps the robot's player object at the car's first child every frame, and on reaching the goal's
 * tag freezes the car before reporting the mission complete.
 */
#include "avatar/vehicle.h"

#include "mission/level_managers.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(Vehicle, ::pm::Component, [](auto&) {})

void Vehicle::Start() { lm = engine().findObjectOfType<LevelManagers>(); }

void Vehicle::Update() {
  Vec3 seat = gameObject().child(0)->position();
  FPS->setPosition(seat);
  // Set separately, so a distance this child walked from FPS is dropped.
  FPS->child(1)->setPosition(seat);
}

void Vehicle::OnTriggerEnter(const Contact& contact) {
  if (!contact.other->compareTag("L1_Complete")) return;
  log("complete");
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  if (!body) throw SceneError("the car has no rigid body");
  body->setKinematic(true);
  lm->onComplete();
}

}  // namespace pm
