#include "avatar/fire_button.h"

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/render/camera_shake.h"

namespace pm {

namespace {
constexpr float kRecoil = 0.13f;  // seconds the gun's kick takes to settle
constexpr float kShotTrauma = 0.1f;
}  // namespace

void flashAt(Engine& engine, const Template& effect, GameObject& point) {
  ObjRef flash = engine.spawn(effect, point.position(), point.rotation());
  // It rides with the gun. The firing point may sit on a weapon model that is not drawn (the
  // rifle waits for the weapon switch): then on its nearest drawn ancestor.
  ObjRef carrier = point.ref();
  while (carrier && !carrier->activeInHierarchy()) carrier = carrier->parent();
  if (flash && carrier) flash->setParent(carrier);
}

Quat aimedFrom(const GameObject& point, Vec3 along, const Aim* aim) {
  return aim ? aimedAt(point, along, aim->point().at) : point.rotation();
}

Quat aimedAt(const GameObject& point, Vec3 along, Vec3 at) {
  Vec3 to = at - point.position();
  // Nothing nearer than the muzzle itself: a target pressed against the gun is shot straight.
  if (to.length() < 0.5f) return point.rotation();
  return rotationBetween(along.normalized(), to.normalized()) * point.rotation();
}

PM_DEFINE_COMPONENT(FireButton, ::pm::Component, [](auto& c) {
  c.op("BulletFireDown", &FireButton::BulletFireDown);
  c.op("BulletFireUp", &FireButton::BulletFireUp);
  c.op("imgfalse", &FireButton::imgfalse);
})

// Held through the form switch, the fire key waits for its next press.
void FireButton::OnEnable() {
  fireHeld_ = engine().extension<InputState>().held("Fire");
}

// One shot per press, as a tap on the button gives; none while time is frozen, when the panel or
// dialog over the HUD would keep a finger off the button.
void FireButton::Update() {
  bool held = engine().extension<InputState>().held("Fire");
  if (held && !fireHeld_ && engine().timeScale() > 0) BulletFireDown();
  fireHeld_ = held;
}

void FireButton::BulletFireDown() {
  gun->PlayOneShot(gunsound);
  img1->setActive(true);
  img2->setActive(true);
  // The bullet flies along its up axis.
  engine().spawn(BulletPrefeb, Fireside->position(), aimedFrom(*Fireside, Fireside->up(), aim.get()));
  if (!muzzleFlash.empty()) flashAt(engine(), muzzleFlash, *Fireside);
  engine().extension<CameraShake>().addTrauma(kShotTrauma);
  Invoke("imgfalse", 0.1);
  if (body) {
    body->kick(gunArm, 0.12f, 14, kRecoil);
    body->kick(gunModel, 0.18f, 8, kRecoil);
  }
}

void FireButton::imgfalse() {
  img1->setActive(false);
  img2->setActive(false);
}

}  // namespace pm
