// Ray casts against every collider in the world.
#include <algorithm>
#include <cmath>

#include "platform/physics/dynamics_world.h"
#include "platform/physics/exact_ray.h"
#include "platform/physics/simulation.h"

namespace pm::physics {

namespace {
// An unlimited ray is this long: well past the city.
constexpr float kLongRay = 5000.0f;
// Hits are found to a fraction of the ray's length; a long ray's hit is found again with a short
// ray around it, so its point is good to well under a millimetre.
constexpr float kRefineBeyond = 20.0f;
constexpr float kRefineSpan = 1.0f;
}  // namespace

namespace {
struct RayCallback : ExactRayCallback {
  RayCallback(const btVector3& from, const btVector3& to, const RaycastOptions& options)
      : ExactRayCallback(from, to), options(options), ignore(options.ignore.get()) {}

  bool acceptObject(const btCollisionObject& o) const override {
    return proxyOf(&o) && (options.hitTriggers || o.hasContactResponse());
  }
  bool acceptChild(const btCollisionObject& o, int child) override {
    const ColliderRecord* c = Simulation::colliderOf(*proxyOf(&o), child);
    if (!c || (!options.hitTriggers && c->component->isTrigger())) return false;
    if (ignore) {
      const GameObject& g = c->object();
      if (&g == ignore || g.isDescendantOf(*ignore)) return false;
    }
    return true;
  }

  const RaycastOptions& options;
  const GameObject* ignore;
};
}  // namespace

std::optional<RaycastHit> Simulation::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              const RaycastOptions& options) {
  flushPending();
  const float length = std::isfinite(maxDistance) ? maxDistance : kLongRay;
  const Vec3 dir = direction.normalized();
  if (!(length > 0) || dir.length() == 0) return std::nullopt;

  // The closest hit along [start, end] of the ray.
  auto cast = [&](float start, float end, float& distance, ColliderRecord*& collider, btVector3& normal) {
    RayCallback cb(toBt(origin + dir * start), toBt(origin + dir * end), options);
    world_->rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit() || !cb.m_collisionObject) return false;
    collider = colliderOf(*proxyOf(cb.m_collisionObject), cb.hitChild);
    if (!collider) return false;
    distance = start + cb.m_closestHitFraction * (end - start);
    normal = cb.m_hitNormalWorld;
    return true;
  };
  float distance = 0;
  ColliderRecord* collider = nullptr;
  btVector3 normal;
  if (!cast(0, length, distance, collider, normal)) return std::nullopt;
  if (length > kRefineBeyond) {
    float d = distance;
    ColliderRecord* c = nullptr;
    btVector3 n;
    if (cast(std::max(d - kRefineSpan, 0.0f), std::min(d + kRefineSpan, length), d, c, n)) {
      distance = d;
      collider = c;
      normal = n;
    }
  }
  RaycastHit hit;
  hit.collider = collider->component->self<Component>();
  hit.object = collider->component->object();
  hit.distance = distance;
  hit.point = origin + dir * distance;
  hit.normal = toVec(normal.normalized());
  return hit;
}

}  // namespace pm::physics
