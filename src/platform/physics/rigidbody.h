// A rigid body: makes its object (and the colliders on it and below it) move under gravity,
// forces and contacts, like the patrol car's chassis, crates and thrown things. A kinematic body
// instead follows its object's transform (game code moves it) and pushes dynamic bodies aside.
//
// The body's centre of mass is its one collider's centre, or the volume-weighted centre of its
// colliders. Fast bodies of a single collider are swept between steps, so they cannot pass
// through thin walls; a body of several colliders is not swept.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_id.h"

namespace pm {

class PhysicsWorld;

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

  // This body's record in the world; null until the body is first enabled or set.
  BodyId physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The world's record, made on first use; the world reads the settings above from here.
  PhysicsWorld& world();

  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool freeze_[3] = {false, false, false};
  float friction_ = 0.5f;

  PhysicsWorld* world_ = nullptr;
  BodyId id_;
};

}  // namespace pm
