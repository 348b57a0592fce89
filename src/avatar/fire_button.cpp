#include "avatar/fire_button.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(FireButton, ::pm::Component, [](auto& c) {
  c.op("BulletFireDown", &FireButton::BulletFireDown);
  c.op("BulletFireUp", &FireButton::BulletFireUp);
  c.op("imgfalse", &FireButton::imgfalse);
})

void FireButton::BulletFireDown() {
  gun->PlayOneShot(gunsound);
  img1->setActive(true);
  img2->setActive(true);
  engine().spawn(BulletPrefeb, Fireside->position(), Fireside->rotation());
  Invoke("imgfalse", 0.1);
}

void FireButton::imgfalse() {
  img1->setActive(false);
  img2->setActive(false);
}

}  // namespace pm
