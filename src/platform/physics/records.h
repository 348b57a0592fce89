// The world's records of its components, for the physics sources only. A record holds
// everything the world keeps for one Rigidbody, Collider or WheelCollider: its Bullet objects and
// the bookkeeping of lists, states and stamps. The component holds the record's id and its own
// settings, which the world reads when it builds or steps. A record lives from the component's
// first use to its destruction, so its `component` pointer is valid for the record's whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_id.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_vehicle.h"

namespace pm::physics {

struct BodyRecord;
struct ColliderRecord;
struct WheelRecord;

// What a Bullet collision object stands for (its user pointer points here).
struct Proxy {
  BodyRecord* body = nullptr;          // the body it belongs to; null for a static collider
  ColliderRecord* collider = nullptr;  // its one collider; null for a body's solid shape (see solids)
};

inline Proxy* proxyOf(const btCollisionObject* o) {
  return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

struct BodyRecord {
  explicit BodyRecord(Rigidbody& c) : component(&c), owner(&c.gameObject()) {}
  GameObject& object() const { return *owner; }
  bool dynamic() const { return !component->isKinematic(); }

  Rigidbody* component;
  GameObject* owner;  // the component's object
  BodyId id;
  bool registered = false;  // enabled: in the body list
  bool dirty = false;
  bool wasActive = false;
  bool hasChildColliders = false;  // colliders on objects below this one
  size_t listIndex = 0;            // in the world's body list
  uint64_t syncedStamp = 0;
  Vec3 velocity;  // until the Bullet body exists
  Vec3 angularVelocity;
  bool stopDead = false;  // drop the velocity at the next rebuild
  Proxy proxy;
  std::vector<ColliderRecord*> solids;    // child i of the compound shape is solids[i]
  std::vector<ColliderRecord*> triggers;  // each rides along as its own sensor object
  std::vector<WheelRecord*> wheels;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCollisionShape> shape;
  bool compound = false;
  btTransform offset = btTransform::getIdentity();  // Bullet body frame in the object's frame
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<Vehicle> vehicle;
  // Velocities just before the solver of the last step (the approach speed of a new contact).
  btVector3 approachLinear{0, 0, 0};
  btVector3 approachAngular{0, 0, 0};
  uint64_t approachStep = 0;
};

struct ColliderRecord {
  explicit ColliderRecord(Collider& c) : component(&c), owner(&c.gameObject()) {}
  GameObject& object() const { return *owner; }

  enum class State { Off, Pending, Static, Attached };
  Collider* component;
  GameObject* owner;  // the component's object
  ColliderId id;
  State state = State::Off;
  size_t listIndex = 0;        // in the world's pending or static list
  BodyRecord* body = nullptr;  // while attached
  Proxy proxy;
  // Own Bullet object: a static collider's, or a trigger's that rides on its body (a sensor).
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> bullet;
  btTransform inBody = btTransform::getIdentity();        // this collider's frame in its body's object frame
  btTransform sensorOffset = btTransform::getIdentity();  // a sensor's pose in the Bullet body frame
  Vec3 builtScale = Vec3::one();
  uint64_t syncedStamp = 0;
};

struct WheelRecord {
  explicit WheelRecord(WheelCollider& c) : component(&c), owner(&c.gameObject()) {}
  GameObject& object() const { return *owner; }

  enum class State { Off, Pending, Orphan, Attached };
  WheelCollider* component;
  GameObject* owner;  // the component's object
  WheelId id;
  State state = State::Off;
  size_t listIndex = 0;
  BodyRecord* body = nullptr;
  int index = -1;        // in the vehicle, once built
  uint64_t order = 0;    // first-enable order
  float spinBefore = 0;  // the wheel's rotation before the last step
};

// The Bullet shape of a collider at its object's world scale, and its volume (physics_shapes.cpp).
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vec3 scale);
float shapeVolume(const ColliderShape& s, Vec3 scale);

}  // namespace pm::physics
