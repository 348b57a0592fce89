#include "platform/scenario/scenario_contacts.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_delivery.h"
#include "platform/physics/rigidbody.h"
#include "platform/scenario/scenario_runner.h"

namespace pm {

namespace {

Ref<Rigidbody> bodyAbove(const GameObject& g) {
  for (const GameObject* o = &g; o; o = o->parent().get()) {
    for (const Ref<Rigidbody>& rb : o->getComponents<Rigidbody>()) {
      if (rb->isActiveAndEnabled()) return rb;
    }
  }
  return {};
}

// The side a named object plays: its first enabled collider (or first collider) and that
// collider's body, as a real contact would have it.
ContactSide sideFor(GameObject& g) {
  ContactSide side;
  side.object = g.ref();
  Ref<Collider> collider;
  for (const Ref<Collider>& c : g.getComponents<Collider>()) {
    if (!collider || (c->enabled() && !collider->enabled())) collider = c;
  }
  Ref<Rigidbody> body = collider ? collider->attachedRigidbody() : Ref<Rigidbody>();
  if (!body) body = bodyAbove(g);
  side.collider = collider;
  if (body) side.body = body->object();
  return side;
}

}  // namespace

void routeScenarioContacts(ScenarioRunner& runner) {
  Engine& engine = runner.engine();
  runner.setContactDelivery(
      [&engine](GameObject& a, GameObject& b, std::optional<TriggerPhase> phase, float speed) {
        ContactSide sa = sideFor(a);
        ContactSide sb = sideFor(b);
        // `collide A B SPEED`: A runs into B at SPEED.
        Vec3 dir = (b.position() - a.position()).normalized();
        if (dir.length() < 0.5f) dir = Vec3::forward();
        deliverContact(engine, sa, sb, phase, (a.position() + b.position()) * 0.5f, dir * speed);
      });
}

}  // namespace pm
