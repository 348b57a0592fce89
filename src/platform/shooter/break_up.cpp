/*
 * Leaves a wreck when the object is disabled, after ruling out the cases that should leave none.
 * It relies on CharacterDamage::Die() setting `dead` before it switches the object off: that order
 * keeps a second rag doll from being spawned here.
 */
#include "platform/shooter/break_up.h"

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/render/camera_shake.h"
#include "platform/render/particles.h"
#include "platform/shooter/character_damage.h"

namespace pm {

PM_DEFINE_COMPONENT(BreakUp, ::pm::Component, [](auto&) {})

void BreakUp::OnDisable() {
  GameObject& self = gameObject();
  // Switched off itself, with the world around it still on: taken out, not tidied away.
  if (self.activeSelf()) return;
  if (ObjRef parent = self.parent(); parent && !parent->activeInHierarchy()) return;
  Ref<CharacterDamage> damage = getComponent<CharacterDamage>();
  if (!damage || damage->dead || damage->Ragdoll.empty()) return;
  if (Ref<Animator> fall = getComponent<Animator>(); fall && fall->enabled()) return;
  ObjRef wreck = engine().spawn(damage->Ragdoll, self.position(), self.rotation());
  if (!blast.empty()) {
    if (ObjRef boom = engine().spawn(blast, self.position())) engine().destroy(boom, blastLife);
  }
  // The blast is out by now, so without a hit-stop or a wreck only the holds are skipped.
  if (hitStop <= 0 || !wreck) return;
  if (Ref<Particles> pieces = wreck->getComponent<Particles>()) pieces->hold(hitStop);
  engine().extension<CameraShake>().hold(hitStop);
}

}  // namespace pm
