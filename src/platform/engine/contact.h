// What trigger and collision steps receive: the other object (and its collider, when physics
// delivered the contact) and, for collisions, the relative velocity at the contact.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pm {

struct Contact {
  ObjRef other;             // the other object of the contact
  Ref<Component> collider;  // the other collider, when a physics collider produced the contact
  Vec3 point;               // a contact point in world space
};

struct Collision {
  ObjRef other;
  Ref<Component> collider;
  Vec3 point;
  Vec3 relativeVelocity;  // velocity of this body relative to the other
};

enum class TriggerPhase { Enter, Stay, Exit };

}  // namespace pm
