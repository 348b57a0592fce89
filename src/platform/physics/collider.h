// Colliders: the shapes scene objects have for contacts and ray casts (building blocks, cars,
// pedestrians, pickups). A collider belongs to the nearest Rigidbody on its object or above it
// and its shape becomes part of that body; without a body it is static. A trigger reports
// overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. Sizes are in the object's local units
// and follow the object's scale. A disabled collider is out of the world.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/bullet_bridge.h"

namespace pm {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  PM_COMPONENT(Collider)
 public:
  ~Collider() override;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);

  // The body this collider is part of; absent for a static collider or one out of the world.
  Ref<Rigidbody> attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this when a size changes, so the world rebuilds the shape.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  // The Bullet shape for the object's world scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
  virtual float volume(Vec3 scale) const = 0;

  enum class State { Off, Pending, Static, Attached };

  Vec3 center_;
  bool trigger_ = false;

  // World bookkeeping.
  PhysicsWorld* world_ = nullptr;
  State state_ = State::Off;
  size_t listIndex_ = 0;       // in the world's pending or static list
  Rigidbody* body_ = nullptr;  // while attached
  physics::Proxy proxy_;
  // Own Bullet object: a static collider's, or a trigger's that rides on its body (a sensor).
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
  btTransform inBody_ = btTransform::getIdentity();        // this collider's frame in its body's object frame
  btTransform sensorOffset_ = btTransform::getIdentity();  // a sensor's pose in the Bullet body frame
  Vec3 builtScale_ = Vec3::one();
  uint64_t syncedStamp_ = 0;
};

class BoxCollider : public Collider {
  PM_COMPONENT(BoxCollider)
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

 private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
  Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
  PM_COMPONENT(SphereCollider)
 public:
  float radius() const { return radius_; }
  void setRadius(float r);

 private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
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

 private:
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace pm
