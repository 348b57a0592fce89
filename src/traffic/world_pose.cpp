/*
 * Computes world poses by recursing up to the root and composing the local poses on the way back
 * down.
 */
#include "traffic/world_pose.h"

namespace pm::traffic {

namespace {
Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

// Root first, level by level, as the scene objects compose it.
WorldPose worldPose(const GameObject& g) {
  const GameObject* parent = g.parent().get();
  WorldPose p = parent ? worldPose(*parent) : WorldPose{};
  // Must come first: it needs the parent's rotation and scale, which the next two lines overwrite.
  p.position = p.position + p.rotation.rotate(scaled(g.localPosition(), p.scale));
  p.rotation = (p.rotation * g.localRotation()).normalized();
  p.scale = scaled(p.scale, g.localScale());
  return p;
}

void setWorldRotation(GameObject& g, Quat q) {
  const GameObject* parent = g.parent().get();
  // Conjugating a unit quaternion inverts it, so the parent's rotation cancels out.
  g.setLocalRotation(parent ? worldPose(*parent).rotation.conjugate() * q : q);
}

Vec3 inverseTransformPoint(const WorldPose& pose, Vec3 world) {
  const Vec3 local = pose.rotation.conjugate().rotate(world - pose.position);
  // No scale component may be zero here.
  return {local.x / pose.scale.x, local.y / pose.scale.y, local.z / pose.scale.z};
}

}  // namespace pm::traffic
