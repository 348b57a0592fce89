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
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_bridge.h"
#include "platform/physics/contact_delivery.h"

namespace pm {

class Collider;
class Rigidbody;
class WheelCollider;
namespace physics {
class DynamicsWorld;
struct PairFilter;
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
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  // One step of `dt` seconds, as the engine's physics hook runs it.
  void step(double dt = Engine::kFixedStep);
  // Applies pending changes and game-code moves without stepping.
  void syncTransforms();
  // The nearest hit along the ray; an unlimited ray is a long finite one.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                    const RaycastOptions& options = {});

  // Steps run so far (a contact's step, in tests).
  uint64_t stepCount() const { return steps_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class WheelCollider;
  friend class physics::DynamicsWorld;

  struct Side {
    ContactSide side;
    const btCollisionObject* bullet = nullptr;  // valid during the step that found it
  };
  struct Touch {
    uint64_t keyA = 0, keyB = 0;  // collider ids, keyA < keyB
    bool trigger = false;
    Side a, b;
    Vec3 point;
    bool operator<(const Touch& o) const;
    bool sameAs(const Touch& o) const { return keyA == o.keyA && keyB == o.keyB && trigger == o.trigger; }
  };
  struct Impact {
    const btCollisionObject* a;
    const btCollisionObject* b;
    btVector3 relativeVelocity;  // of a against b
  };
  struct Event {
    std::optional<TriggerPhase> phase;  // none: collision enter
    ContactSide a, b;
    Vec3 point;
    Vec3 relativeVelocity;
  };

  // Registration, called by the components (physics_world.cpp).
  void colliderOn(Collider& c);
  void colliderOff(Collider& c);
  void bodyOn(Rigidbody& rb);
  void bodyOff(Rigidbody& rb);
  void bodyChanged(Rigidbody& rb);
  void wheelOn(WheelCollider& w);
  void wheelOff(WheelCollider& w);
  void detachWheel(WheelCollider& w);

  static btTransform colliderFrame(const Collider& c, const GameObject& g, Vec3 scale);
  static Collider* colliderOf(const physics::Proxy& p, int childIndex);

  // Structure (physics_world.cpp) and Bullet objects (physics_build.cpp).
  void flushPending();
  Rigidbody* ownerOf(const GameObject& g) const;
  void adoptBelow(Rigidbody& rb);
  void detachCollider(Collider& c);
  void pend(Collider& c);
  void buildStatic(Collider& c);
  void removeStatic(Collider& c);
  void buildBody(Rigidbody& rb);
  void removeBodyObjects(Rigidbody& rb);
  void buildSensor(Rigidbody& rb, Collider& c, const btTransform& bodyPose);
  void buildVehicle(Rigidbody& rb, const btTransform& objectPose);
  void removeObject(btCollisionObject* o);

  // One step and the transform traffic (physics_step.cpp).
  void readTransforms();
  void writeTransforms();
  void placeBody(Rigidbody& rb, const btTransform& objectPose);
  void moveSensors(Rigidbody& rb);
  bool childCollidersMoved(Rigidbody& rb) const;
  void driveWheels(Rigidbody& rb, float dt);
  btVector3 approachVelocityAt(const btCollisionObject* o, const btVector3& point) const;
  void captureApproach(const btAlignedObjectArray<btRigidBody*>& bodies,
                       const btAlignedObjectArray<btPersistentManifold*>& predictive);

  // Contacts (physics_contacts.cpp).
  void clearTriggerManifolds();
  void gatherTouches();
  void diffTouches();
  void deliverEvents();
  bool sideOf(const physics::Proxy& p, int childIndex, const btCollisionObject* o, Side& out,
              bool& trigger) const;
  btVector3 approachVelocity(const Touch& t) const;

  // Ray casts (physics_raycast.cpp).
  struct RayCallback;

  Engine& engine_;
  int hook_ = 0;
  Vec3 gravity_{0, -9.81f, 0};
  uint64_t steps_ = 0;
  float lastDt_ = static_cast<float>(Engine::kFixedStep);
  uint64_t nextWheelOrder_ = 1;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<physics::PairFilter> filter_;
  std::unique_ptr<physics::DynamicsWorld> world_;

  std::vector<Collider*> pending_;
  std::vector<Collider*> statics_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Rigidbody*> dirty_;
  std::vector<WheelCollider*> pendingWheels_;
  std::vector<WheelCollider*> orphanWheels_;

  std::vector<Touch> touching_, found_;
  std::vector<Impact> impacts_, lastImpacts_;
  std::vector<Event> events_;
};

}  // namespace pm
