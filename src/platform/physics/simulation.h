// What the PhysicsWorld owns, for the physics sources only: the Bullet world, the records of its
// components in slot tables, the lists a step walks, and the contacts between steps. The world's
// public operations look a record up by id and call in here.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/slot_table.h"
#include "platform/physics/contact_delivery.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/records.h"

namespace pm::physics {

class DynamicsWorld;
struct PairFilter;

class Simulation {
 public:
  explicit Simulation(Engine& engine);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Records: made on a component's first use, freed when it is destroyed.
  BodyRecord* body(BodyId id) const { return bodyRecords_.get(id.slot); }
  ColliderRecord* collider(ColliderId id) const { return colliderRecords_.get(id.slot); }
  WheelRecord* wheel(WheelId id) const { return wheelRecords_.get(id.slot); }
  BodyId addBody(Rigidbody& rb);
  ColliderId addCollider(Collider& c);
  WheelId addWheel(WheelCollider& w);
  void removeBody(BodyRecord& rb);
  void removeCollider(ColliderRecord& c);
  void removeWheel(WheelRecord& w);
  size_t recordCount() const { return liveRecords_; }

  // Registration: enabling and disabling (physics_world.cpp).
  void colliderOn(ColliderRecord& c);
  void colliderOff(ColliderRecord& c);
  void bodyOn(BodyRecord& rb);
  void bodyOff(BodyRecord& rb);
  void bodyChanged(BodyRecord& rb);
  void wheelOn(WheelRecord& w);
  void wheelOff(WheelRecord& w);
  // A body's setting changed (physics_body.cpp).
  void bodySettingChanged(BodyRecord& rb, PhysicsWorld::BodySetting what);
  Vec3 velocity(const BodyRecord& rb) const;
  void setVelocity(BodyRecord& rb, Vec3 v);
  Vec3 angularVelocity(const BodyRecord& rb) const;
  void setAngularVelocity(BodyRecord& rb, Vec3 w);
  bool sleeping(const BodyRecord& rb) const;
  // A wheel's Bullet state; null until it has a vehicle.
  const btWheelInfo* wheelInfo(const WheelRecord& w) const;

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  void step(float dt);
  void syncTransforms();
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const RaycastOptions& options);
  uint64_t stepCount() const { return steps_; }
  float lastDt() const { return lastDt_; }

  // Called by the Bullet world just before its solver.
  void captureApproach(const btAlignedObjectArray<btRigidBody*>& bodies,
                       const btAlignedObjectArray<btPersistentManifold*>& predictive);

  static btTransform colliderFrame(const Collider& c, const GameObject& g, Vec3 scale);
  static ColliderRecord* colliderOf(const Proxy& p, int childIndex);

 private:
  // Resolved into handles only when an event needs it: a touch that goes on quietly (a walker on
  // the ground) costs its keys alone.
  struct Side {
    ContactSide side;
    const btCollisionObject* bullet = nullptr;  // valid during the step that found it
    const ColliderRecord* record = nullptr;     // likewise
    const BodyRecord* body = nullptr;           // likewise
    bool resolved = false;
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

  // Structure (physics_world.cpp) and Bullet objects (physics_build.cpp).
  void flushPending();
  BodyRecord* ownerOf(const GameObject& g) const;
  void adoptBelow(BodyRecord& rb);
  void detachCollider(ColliderRecord& c);
  void detachWheel(WheelRecord& w);
  void pend(ColliderRecord& c);
  void buildStatic(ColliderRecord& c);
  void removeStatic(ColliderRecord& c);
  void buildBody(BodyRecord& rb);
  void removeBodyObjects(BodyRecord& rb);
  void buildSensor(BodyRecord& rb, ColliderRecord& c, const btTransform& bodyPose);
  void buildVehicle(BodyRecord& rb, const btTransform& objectPose);
  void removeObject(btCollisionObject* o);

  // One step and the transform traffic (physics_step.cpp).
  void readTransforms();
  void writeTransforms();
  void placeBody(BodyRecord& rb, const btTransform& objectPose);
  void moveSensors(BodyRecord& rb);
  bool childCollidersMoved(BodyRecord& rb) const;
  void driveWheels(BodyRecord& rb, float dt);
  btVector3 approachVelocityAt(const btCollisionObject* o, const btVector3& point) const;

  // Contacts (physics_contacts.cpp).
  void clearTriggerManifolds();
  void gatherTouches();
  void diffTouches();
  void deliverEvents();
  bool sideOf(const Proxy& p, int childIndex, const btCollisionObject* o, Side& out, bool& trigger) const;
  static void resolve(Side& s);
  btVector3 approachVelocity(const Touch& t) const;

  Engine& engine_;
  Vec3 gravity_{0, -9.81f, 0};
  uint64_t steps_ = 0;
  float lastDt_ = static_cast<float>(Engine::kFixedStep);
  uint64_t nextWheelOrder_ = 1;

  SlotTable<BodyRecord> bodyRecords_;
  SlotTable<ColliderRecord> colliderRecords_;
  SlotTable<WheelRecord> wheelRecords_;
  size_t liveRecords_ = 0;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<DynamicsWorld> world_;

  std::vector<ColliderRecord*> pending_;
  std::vector<ColliderRecord*> statics_;
  std::vector<BodyRecord*> bodies_;
  std::vector<BodyRecord*> dirty_;
  std::vector<WheelRecord*> pendingWheels_;
  std::vector<WheelRecord*> orphanWheels_;

  std::vector<Touch> touching_, found_;
  std::vector<Impact> impacts_, lastImpacts_;
  std::vector<Event> events_;
};

}  // namespace pm::physics
