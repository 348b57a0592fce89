/*
 * Sends one contact to both sides, each being told about the other, with the relative velocity
 * negated for b.
 */
#include "platform/physics/contact_delivery.h"

#include "platform/engine/engine.h"

namespace pm {

namespace {

void deliverTo(Engine& engine, const ContactSide& to, const ContactSide& other,
               std::optional<TriggerPhase> phase, Vec3 point, Vec3 relativeVelocity) {
  auto one = [&](const ObjRef& target) {
    GameObject* g = target.get();
    if (!g) return;
    if (phase) {
      engine.deliverTrigger(*g, *phase, Contact{other.object, other.collider, point});
    } else {
      engine.deliverCollision(*g, Collision{other.object, other.collider, point, relativeVelocity});
    }
  };
  one(to.object);
  // A collider on the body's own object has equal handles and is told once; a collider on a child
  // is told first, then the body's object.
  if (to.body.id() && !(to.body == to.object)) one(to.body);
}

}  // namespace

void deliverContact(Engine& engine, const ContactSide& a, const ContactSide& b,
                    std::optional<TriggerPhase> phase, Vec3 point, Vec3 relativeVelocityOfA) {
  deliverTo(engine, a, b, phase, point, relativeVelocityOfA);
  deliverTo(engine, b, a, phase, point, -relativeVelocityOfA);
}

}  // namespace pm
