/*
 * Turns a press of the launcher button into one missile, as long as fewer than kMaxMissiles have
 * gone. Start sets the count to zero and BulletFireDown raises it, spawns the missile and
 * schedules the two calls that hide the flash and the smoke again. Past the limit a press just
 * sets the caption.
 */
#include "avatar/missile.h"

#include "avatar/fire_button.h"
#include "avatar/kill_count.h"
#include "avatar/projectiles.h"
#include "platform/engine/engine.h"
#include "platform/render/camera_shake.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace pm {

PM_DEFINE_COMPONENT(Missile, ::pm::Component, [](auto& c) {
  c.op("BulletFireDown", &Missile::BulletFireDown);
  c.op("imgfalse", &Missile::imgfalse);
  c.op("smoke", &Missile::smoke);
  c.op("Interactable", &Missile::Interactable);
})

void Missile::Start() {
  EText = engine().findWithTag("Count");
  c = 0;
}

void Missile::BulletFireDown() {
  // An empty launcher launches nothing, so it shows and plays nothing: nothing would hide the
  // flash and the smoke again.
  if (c >= kMaxMissiles) {
    showEmpty();
    return;
  }
  MissileS->PlayOneShot(Missilesound);
  SmokeParticle->setActive(true);
  img->setActive(true);
  c = c + 1;
  // The 1000th launch changes the caption itself, without waiting for a press that launches
  // nothing.
  if (c >= kMaxMissiles) showEmpty();
  // The lead is worked out with the missile's own flight speed, so both must stay the same
  // constant.
  std::optional<Vec3> locked =
      lock ? lock->leadPoint(Fireside->position(), MissileScript::kSpeed) : std::nullopt;
  engine().spawn(BulletPrefeb, Fireside->position(),
                 locked ? aimedAt(*Fireside, Fireside->forward(), *locked)
                        : aimedFrom(*Fireside, Fireside->forward(), aim.get()));
  if (!launchPuff.empty()) flashAt(engine(), launchPuff, *Fireside);
  engine().extension<CameraShake>().addTrauma(0.2f);
  Invoke("imgfalse", 0.1);
  Invoke("smoke", 0.5);
  if (body) {
    body->kick(podModel, 0.3f, 10, 0.2f);
    body->kick(podArm, 0.06f, 6, 0.2f);
  }
}

// A missing button, caption child or text component is skipped quietly.
void Missile::showEmpty() {
  ObjRef caption = MissileBtn ? MissileBtn->find("Text") : ObjRef{};
  Ref<Text> text = caption ? caption->getComponent<Text>() : Ref<Text>{};
  if (text) text->setText(kEmptyCaption);
}

void Missile::imgfalse() {
  img->setActive(false);
}
void Missile::smoke() {
  SmokeParticle->setActive(false);
}

void Missile::Interactable() {
  Ref<Button> b = MissileBtn->getComponent<Button>();
  if (!b) throw SceneError("MissileBtn has no button");
  b->interactable = true;
}

void Missile::OnTriggerEnter(const Contact& contact) {
  // Looked up afresh at each touch, because another counter label may be active since Start.
  EText = engine().findWithTag("Count");
  if (contact.other->compareTag("Flesh")) countProjectileKill(engine(), EText, contact.other, object(), 2);
}

}  // namespace pm
