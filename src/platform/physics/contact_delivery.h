// The one way contacts reach game code, used by the physics world for real contacts and by the
// scenario runner's contact commands: each side is the collider's object plus, when the collider
// sits on a child, the object of the body it belongs to. Handles are re-checked at delivery, since
// an earlier receiver may have destroyed or deactivated anything.
#pragma once

#include <optional>

#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pm {

class Engine;

struct ContactSide {
  ObjRef object;            // the collider's object
  ObjRef body;              // the object of its body; may be the same object or absent
  Ref<Component> collider;  // absent when no collider stands for this side
};

// Trigger phases go to both sides; a collision (no phase) too, each side with the velocity of its
// own body relative to the other's: `relativeVelocityOfA` for a, its negation for b.
void deliverContact(Engine& engine, const ContactSide& a, const ContactSide& b,
                    std::optional<TriggerPhase> phase, Vec3 point, Vec3 relativeVelocityOfA = {});

}  // namespace pm
