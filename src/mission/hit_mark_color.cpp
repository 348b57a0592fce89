/*
 * Casts one ray of unlimited length per frame from its object's position along its forward
 * direction, and recolours only when the object hit carries the tag.
 */
#include "mission/hit_mark_color.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(HitMarkColor, ::pm::Component, [](auto&) {})

void HitMarkColor::Update() {
  GameObject& self = gameObject();
  rays = {self.position(), self.forward()};
  hit = engine().extension<PhysicsWorld>().raycast(rays.origin, rays.direction, PhysicsWorld::kUnlimited);
  if (hit && hit->object && hit->object->compareTag("Flesh")) crossair->color = Color::red();
}

}  // namespace pm
