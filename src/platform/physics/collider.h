// Colliders: the shapes scene objects have for contacts and ray casts (building blocks, cars,
// pedestrians, pickups). A collider belongs to the nearest Rigidbody on its object or above it
// and its shape becomes part of that body; without a body it is static. A trigger reports
// overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. Sizes are in the object's local units
// and follow the object's scale. A disabled collider is out of the world.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_id.h"

namespace pm {

class PhysicsWorld;
class Rigidbody;

// A collider's shape in its object's local units; the world makes the Bullet shape from it.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 size = Vec3::one();  // a box's
  float radius = 0;         // a sphere's or a capsule's
  float height = 0;         // a capsule's whole length
  bool plane = false;       // a static box's top face as endless flat ground (BoxCollider::setGround)
};

class Collider : public Component {
  PM_COMPONENT(Collider)
 public:
  ~Collider() override;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  virtual ColliderShape shape() const = 0;

  // The body this collider is part of; absent for a static collider or one out of the world.
  Ref<Rigidbody> attachedRigidbody() const;

  // This collider's record in the world; null until it is first enabled.
  ColliderId physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this when a size changes, so the world rebuilds the shape.
  void shapeChanged();

 private:
  Vec3 center_;
  bool trigger_ = false;

  PhysicsWorld* world_ = nullptr;
  ColliderId id_;
};

class BoxCollider : public Collider {
  PM_COMPONENT(BoxCollider)
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);
  // Flat ground under a whole city: the box's top face stands in for a plane without end, the
  // cheapest shape for wheels and feet to stand on. Only a solid static box is built so; within
  // a body or as a trigger it stays a box.
  bool ground() const { return ground_; }
  void setGround(bool on);
  ColliderShape shape() const override { return {ColliderShape::Kind::Box, size_, 0, 0, ground_}; }

 private:
  Vec3 size_ = Vec3::one();
  bool ground_ = false;
};

class SphereCollider : public Collider {
  PM_COMPONENT(SphereCollider)
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  ColliderShape shape() const override { return {ColliderShape::Kind::Sphere, {}, radius_, 0}; }

 private:
  float radius_ = 0.5f;
};

// Upright (along the object's y axis); `height` is the whole length, end caps included.
class CapsuleCollider : public Collider {
  PM_COMPONENT(CapsuleCollider)
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  ColliderShape shape() const override { return {ColliderShape::Kind::Capsule, {}, radius_, height_}; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace pm
