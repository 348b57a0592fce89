/*
 * Casts from the pivot towards the wanted point, restarting beyond each collider that has a
 * rigidbody, until one without a rigidbody stops the arm or the way is clear. CameraArm repeats
 * this every frame from its rest position.
 */
#include "kits/vehicle/spring_arm.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(CameraArm, ::pm::Component, [](auto&) {})

namespace {
// Past this many moving things in a row the arm stops anyway.
constexpr int kMaxPassed = 4;

bool moves(const RaycastHit& hit) {
  const auto* c = dynamic_cast<const Collider*>(hit.collider.get());
  return c && c->attachedRigidbody();
}
}  // namespace

Vec3 springArmEnd(PhysicsWorld& world, Vec3 pivot, Vec3 wanted, const ObjRef& ignore, float margin) {
  const Vec3 way = wanted - pivot;
  const float length = way.length();
  // Written as a negation so a NaN length also returns here, before the division.
  if (!(length > 1e-3f)) return wanted;
  const Vec3 dir = way / length;
  RaycastOptions options;
  options.ignore = ignore;
  float from = 0;
  for (int i = 0; i <= kMaxPassed; ++i) {
    auto hit = world.raycast(pivot + dir * from, dir, length - from, options);
    if (!hit) return wanted;
    const float at = from + hit->distance;
    if (!moves(*hit)) return pivot + dir * std::max(at - margin, 0.0f);
    // Restarts just past the body; distances still count from the pivot. Hits 3 and then 2 further
    // on give at = 3, then 5.05.
    from = at + 0.05f;
    if (from >= length) return wanted;
  }
  return wanted;
}

void CameraArm::Update() {
  GameObject& self = gameObject();
  GameObject* parent = self.parent().get();
  if (!parent) return;
  // Must come first: self.position() below is read as the wanted point, so last frame's shortened
  // arm would otherwise carry over.
  self.setLocalPosition(restLocal);
  const Vec3 pivot = parent->position() + Vec3::up() * pivotHeight;
  ObjRef skip = ignore ? ignore : parent->root();
  self.setPosition(springArmEnd(engine().extension<PhysicsWorld>(), pivot, self.position(), skip, margin));
}

}  // namespace pm
