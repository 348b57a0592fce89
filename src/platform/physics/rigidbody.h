// A rigid body: makes its object (and the colliders on it and below it) move under gravity,
// forces and contacts, like the patrol car's chassis, crates and thrown things. A kinematic body
// instead follows its object's transform (game code moves it) and pushes dynamic bodies aside.
//
// The body's centre of mass is its one collider's centre, or the volume-weighted centre of its
// colliders. Fast bodies of a single collider are swept between steps, so they cannot pass
// through thin walls; a body of several colliders is not swept.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/bullet_bridge.h"

namespace pm {

class Collider;
class PhysicsWorld;
class WheelCollider;
namespace physics {
class Vehicle;
class WheelRaycaster;
}  // namespace physics

class Rigidbody : public Component {
  PM_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  bool isKinematic() const { return kinematic_; }
  // Either way the body stops dead; a released body starts from rest.
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);

  // World-space velocity in units per second; always zero for a kinematic body.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // World-space angular velocity in radians per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  // Locks rotation about the world axes (walkers stay upright with all three).
  void setFreezeRotation(bool x, bool y, bool z);
  bool freezeRotationX() const { return freeze_[0]; }
  bool freezeRotationY() const { return freeze_[1]; }
  bool freezeRotationZ() const { return freeze_[2]; }

  // Surface friction of the body's colliders against others (the two are multiplied); 0.5 unless
  // set. A walker whose velocity is set every step wants 0, or the ground slows it.
  float friction() const { return friction_; }
  void setFriction(float f);

  // A body at rest for a while sleeps until something touches it or game code moves it.
  bool isSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class WheelCollider;

  void changed();  // rebuild before the next step or query
  bool dynamic() const { return !kinematic_; }

  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool freeze_[3] = {false, false, false};
  float friction_ = 0.5f;
  Vec3 velocity_;  // until the Bullet body exists
  Vec3 angularVelocity_;
  bool stopDead_ = false;  // drop the velocity at the next rebuild

  // World bookkeeping.
  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  bool dirty_ = false;
  bool wasActive_ = false;
  bool hasChildColliders_ = false;  // colliders on objects below this one
  size_t listIndex_ = 0;            // in the world's body list
  uint64_t syncedStamp_ = 0;
  physics::Proxy proxy_;
  std::vector<Collider*> solids_;    // child i of the compound shape is solids_[i]
  std::vector<Collider*> triggers_;  // each rides along as its own sensor object
  std::vector<WheelCollider*> wheels_;
  std::vector<std::unique_ptr<btCollisionShape>> parts_;
  std::unique_ptr<btCollisionShape> shape_;
  bool compound_ = false;
  btTransform offset_ = btTransform::getIdentity();  // Bullet body frame in the object's frame
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<physics::WheelRaycaster> raycaster_;
  std::unique_ptr<physics::Vehicle> vehicle_;
  // Velocities just before the solver of the last step (the approach speed of a new contact).
  btVector3 approachLinear_{0, 0, 0};
  btVector3 approachAngular_{0, 0, 0};
  uint64_t approachStep_ = 0;
};

}  // namespace pm
