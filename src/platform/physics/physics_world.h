// The physics world of one engine, on Bullet: bodies, colliders and wheels register here, and the
// engine's physics hook steps it once per fixed step (0.02 s of game time, never at time scale
// 0). A step reads the transforms game code changed (kinematic and static things follow their
// objects, a moved dynamic body is teleported), simulates, writes back the dynamic bodies that
// moved, and then reports contacts: trigger enter on the first step of an overlap, stay on every
// later step of it, exit on the first step without it (or once a side is disabled, deactivated or
// destroyed); collision enter on the first step two solid colliders touch, at least one of them on
// a dynamic body. Contacts go to the components of both colliders' objects and, for a collider on
// a child, of its body's object too.
//
// Queries (ray casts) see the world as of the last step plus what was added or removed since;
// syncTransforms() also takes in moves made since.
//
// The world owns all physics state: each component holds only its settings and the id of its
// record here (made on first use, freed when the component is destroyed) and forwards its
// operations to the calls below. An id whose record is gone is refused with a scene error.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/physics/physics_id.h"

namespace pm {

class Collider;
class Rigidbody;
class WheelCollider;
namespace physics {
class Simulation;
}  // namespace physics

struct RaycastHit {
  Ref<Component> collider;
  ObjRef object;  // the collider's object
  Vec3 point;
  float distance = 0;
  Vec3 normal;  // of the surface hit, facing the ray
};

struct RaycastOptions {
  bool hitTriggers = false;
  ObjRef ignore;  // this object and everything below it are passed through (an agent's own body)
};

class PhysicsWorld : public EngineExtension {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  // Manifold points farther apart than this do not count as touching.
  static constexpr float kTouchDistance = 0.01f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() const { return engine_; }
  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // One step of `dt` seconds, as the engine's physics hook runs it.
  void step(double dt = Engine::kFixedStep);
  // Applies pending changes and game-code moves without stepping.
  void syncTransforms();
  // The nearest hit along the ray; an unlimited ray is a long finite one.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                    const RaycastOptions& options = {});

  // Steps run so far (a contact's step, in tests).
  uint64_t stepCount() const;
  // Records alive: one per physics component that has been used and not destroyed.
  size_t recordCount() const;

  // ---- the components' records (physics_records.cpp). Removing a record twice does nothing.

  BodyId addBody(Rigidbody& rb);
  void removeBody(BodyId id);
  void setBodyEnabled(BodyId id, bool on);
  // A setting the body's component holds changed; the world applies it.
  enum class BodySetting { Mass, Kinematic, Gravity, FreezeRotation, Friction };
  void bodySettingChanged(BodyId id, BodySetting what);
  Vec3 bodyVelocity(BodyId id) const;
  void setBodyVelocity(BodyId id, Vec3 v);
  Vec3 bodyAngularVelocity(BodyId id) const;
  void setBodyAngularVelocity(BodyId id, Vec3 w);
  bool bodySleeping(BodyId id) const;

  ColliderId addCollider(Collider& c);
  void removeCollider(ColliderId id);
  void setColliderEnabled(ColliderId id, bool on);
  // The collider's size, centre or trigger flag changed: its shape is built again.
  void colliderShapeChanged(ColliderId id);
  Ref<Rigidbody> colliderBody(ColliderId id) const;

  WheelId addWheel(WheelCollider& w);
  void removeWheel(WheelId id);
  void setWheelEnabled(WheelId id, bool on);
  float wheelRpm(WheelId id) const;
  bool wheelGrounded(WheelId id) const;
  // False (and nothing written) until the wheel has a vehicle.
  bool wheelPose(WheelId id, Vec3& position, Quat& rotation) const;
  Ref<Rigidbody> wheelBody(WheelId id) const;

 private:
  Engine& engine_;
  int hook_ = 0;
  std::unique_ptr<physics::Simulation> sim_;
};

}  // namespace pm
