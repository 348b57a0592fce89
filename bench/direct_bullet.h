// What the benchmarks' worlds built by hand on Bullet share: boxes with the engine's margin, and
// wheel rays that stand on solid things other than their own chassis and hit boxes exactly, as
// the engine's wheels do.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/exact_ray.h"

namespace pm::bench {

// A box of that size, kept in `shapes`.
inline btBoxShape* boxShape(std::vector<std::unique_ptr<btCollisionShape>>& shapes, Vec3 size) {
  btVector3 half(size.x / 2, size.y / 2, size.z / 2);
  auto s = std::make_unique<btBoxShape>(half);
  s->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
  btBoxShape* raw = s.get();
  shapes.push_back(std::move(s));
  return raw;
}

struct DirectRaycaster : btVehicleRaycaster {
  struct Ray : physics::ExactRayCallback {
    Ray(const btVector3& a, const btVector3& b, const btCollisionObject* self)
        : ExactRayCallback(a, b), self(self) {}
    bool acceptObject(const btCollisionObject& o) const override {
      return &o != self && o.hasContactResponse();
    }
    const btCollisionObject* self;
  };
  DirectRaycaster(btCollisionWorld& w, const btCollisionObject* self) : world(w), self(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Ray ray(from, to, self);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }
  btCollisionWorld& world;
  const btCollisionObject* self;
};

}  // namespace pm::bench
