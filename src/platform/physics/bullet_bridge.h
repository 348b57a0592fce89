// Glue between the scene and Bullet, for the physics sources only: conversions and the collision
// groups that decide which pairs the broadphase makes at all.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/engine/game_object.h"

namespace pm {

namespace physics {

// Groups and masks. Static things never meet static things; a kinematic body only meets what can
// report with it (dynamic bodies, triggers); a trigger on a body (a sensor) meets everything.
// kDynamic is Bullet's default group, so ray and sweep queries see everything.
enum Group : int {
  kDynamic = 1,
  kKinematic = 2,
  kStaticSolid = 4,
  kSensor = 8,
  kStaticTrigger = 16,
};
constexpr int kMaskDynamic = kDynamic | kKinematic | kStaticSolid | kSensor | kStaticTrigger;
constexpr int kMaskKinematic = kDynamic | kSensor | kStaticTrigger;
constexpr int kMaskStaticSolid = kDynamic | kSensor;
constexpr int kMaskStaticTrigger = kDynamic | kKinematic | kSensor;
constexpr int kMaskSensor = kMaskDynamic;

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

inline btTransform poseOf(const GameObject& g) {
  return btTransform(toBt(g.rotation()), toBt(g.position()));
}

// World scale as the product of the local scales up the chain (rotation skew is ignored).
inline Vec3 lossyScale(const GameObject& g) {
  Vec3 s = Vec3::one();
  for (const GameObject* o = &g; o; o = o->parent().get()) {
    Vec3 l = o->localScale();
    s = {s.x * std::fabs(l.x), s.y * std::fabs(l.y), s.z * std::fabs(l.z)};
  }
  return s;
}

// The world keeps swap-remove lists: each item knows its index.
template <class T>
void listAdd(std::vector<T*>& list, T& item, size_t& index) {
  index = list.size();
  list.push_back(&item);
}

inline bool samePose(const btTransform& a, const btTransform& b) {
  constexpr float kEps = 1e-5f;
  return (a.getOrigin() - b.getOrigin()).length2() < kEps * kEps &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < kEps;
}

}  // namespace physics
}  // namespace pm
