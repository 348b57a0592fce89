// Bullet shapes for the colliders' shapes, at the object's world scale.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/records.h"

namespace pm::physics {

namespace {
// Smallest half extent or radius, so a flat or zero-sized collider still gets a valid shape.
constexpr float kMinSize = 1e-3f;
constexpr float kPi = std::numbers::pi_v<float>;

// The capsule stands along y, so only x and z widen it.
float capsuleRadius(const ColliderShape& s, Vec3 scale) {
  return std::fabs(s.radius) * std::max(scale.x, scale.z);
}
// The collider's height includes both caps, Bullet's does not: height 2 with radius 0.5 leaves a
// cylinder of 1. A height below the diameter gives 0, a plain sphere.
float capsuleCylinder(const ColliderShape& s, Vec3 scale, float r) {
  return std::max(std::fabs(s.height) * scale.y - 2 * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vec3 scale) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      btVector3 half(std::max(std::fabs(s.size.x * scale.x) * 0.5f, kMinSize),
                     std::max(std::fabs(s.size.y * scale.y) * 0.5f, kMinSize),
                     std::max(std::fabs(s.size.z * scale.z) * 0.5f, kMinSize));
      // The plane lies at the box's top face; the width and depth no longer matter.
      if (s.plane) return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), half.y());
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps a box's outer size and rounds its corners by the margin; thin boxes need a thin one.
      float smallest = std::min({half.x(), half.y(), half.z()});
      // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards it stays at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * smallest));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
      // 1.5.
      float m = std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(std::max(std::fabs(s.radius) * m, kMinSize));
    }
    case ColliderShape::Kind::Capsule: {
      float r = std::max(capsuleRadius(s, scale), kMinSize);
      return std::make_unique<btCapsuleShape>(r, capsuleCylinder(s, scale, r));
    }
  }
  return std::make_unique<btSphereShape>(kMinSize);
}

// Serves buildBody as a weight only. The minimum size is not applied, so a flat box weighs 0.
float shapeVolume(const ColliderShape& s, Vec3 scale) {
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return std::fabs(s.size.x * scale.x * s.size.y * scale.y * s.size.z * scale.z);
    case ColliderShape::Kind::Sphere: {
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
      float r = capsuleRadius(s, scale);
      float cylinder = capsuleCylinder(s, scale, r);
      return kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    }
  }
  return 0;
}

}  // namespace pm::physics
