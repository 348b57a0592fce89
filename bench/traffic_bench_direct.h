// The traffic benchmark's reference: the same city, driving and walking rules written straight
// against Bullet, with no engine in between.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "direct_bullet.h"
#include "traffic_bench_city.h"

namespace pm {
namespace {

// ---- the same city straight on Bullet

class DirectCity {
 public:
  // The order matters: the pair filter is in place before the first object is added, and the loops
  // are complete before a car or walker takes a pointer into them. The City is kept by reference,
  // so it must outlive this object.
  DirectCity(const City& city, const Options& o) : city_(city) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only, so the sleeping statics cost
    // nothing here each step.
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    center_ = bt(city.centre());
    radius_ = city.zoneRadius();

    if (o.slab) {
      // One unit thick and centred at y -0.5, so its top lies at y 0, level with the plane. With 2
      // blocks a side it is 160 wide and spans -40 to 120.
      addStatic(box(Vec3{city.groundSize(), 1, city.groundSize()}), city.centre() + Vec3{0, -0.5f, 0},
                {Kind::Ground, 0, Tag::Untagged});
    } else {
      auto plane = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      addStatic(plane.get(), Vec3{}, {Kind::Ground, 0, Tag::Untagged});
      shapes_.push_back(std::move(plane));
    }
    btBoxShape* building = box(kBuilding);
    for (int b = 0; b < city.blocks(); ++b) {
      addStatic(building, city.origin(b) + Vec3{kBlock / 2, kBuilding.y / 2, kBlock / 2},
                {Kind::Building, b, Tag::Untagged});
      // Cars and walkers keep pointers to these inner vectors, so neither list may grow once the
      // movers are added.
      carLoops_.push_back(toBt(city.carLoop(b)));
      walkLoops_.push_back(toBt(city.pedestrianLoop(b)));
    }
    for (const std::string& t : kSensorTags) sensorTags_.push_back(tagOf(t));

    const TrafficCarBody& cb = city.car;
    chassis_ = box(cb.chassisSize);
    sensorShape_ = box(cb.sensorSize(sensorReach()));
    cars_.reserve(static_cast<size_t>(o.cars));
    for (int k = 0; k < o.cars; ++k) addCar(city.carAt(k), k);

    const PedestrianBody& pb = city.figure;
    // Bullet measures a capsule's height between the centres of its end spheres, so both radii
    // come off to make the whole figure pb.height tall.
    capsule_ = std::make_unique<btCapsuleShape>(pb.radius, pb.height - 2 * pb.radius);
    standUp_ = btVector3(0, pb.height / 2, 0);
    ragdollShape_ = box(Vec3{0.5f, 0.3f, pb.height});
    walkers_.reserve(static_cast<size_t>(o.pedestrians));
    for (int m = 0; m < o.pedestrians; ++m) addWalker(city.pedestrianAt(m), m);
  }

  // The world holds raw pointers, so whatever is still in it is taken out before its owner frees
  // it. A kinematic car has already lost its action in setKinematic, and a knocked-down walker its
  // body in knockDown.
  ~DirectCity() {
    for (Car& c : cars_) {
      if (!c.kinematic) world_.removeAction(c.vehicle.get());
      world_.removeCollisionObject(c.sensor.get());
      world_.removeRigidBody(c.body.get());
    }
    for (Walker& w : walkers_) {
      if (w.alive) world_.removeRigidBody(w.body.get());
    }
    for (auto& d : ragdolls_) world_.removeRigidBody(d.get());
    for (auto& s : statics_) world_.removeCollisionObject(s.get());
  }

  void frame() {
    accumulator_ += kFrame;
    // The small tolerance keeps rounding in the running sum from pushing a step that is due into
    // the next frame. What is left over stays in accumulator_, so frames and steps need not have
    // the same length.
    while (accumulator_ >= Engine::kFixedStep - 1e-9) {
      accumulator_ -= Engine::kFixedStep;
      step();
      time_ += Engine::kFixedStep;
    }
    // The cars' per-frame rules: wheel models follow the front-left and back-left wheels while
    // driving, and the front wheels brake.
    for (Car& c : cars_) {
      if (!c.isBreaking && c.inRadius && !c.kinematic) {
        const btQuaternion front = c.vehicle->getWheelInfo(0).m_worldTransform.getRotation();
        const btQuaternion back = c.vehicle->getWheelInfo(2).m_worldTransform.getRotation();
        c.models = {front, front, back, back};
      }
      // Set after the frame's steps, so a hold found by contacts() reaches the wheels in the first
      // step of the next frame.
      c.brake = c.isBreaking || !c.inRadius ? kMaxBrake : 0.0f;
    }
  }
  int carsMoving() const {
    return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](const Car& c) {
      return !c.kinematic && c.body->getLinearVelocity().length() > 1.0f;
    }));
  }
  long nodesPassed() const { return nodesPassed_; }
  int problems() const { return 0; }

 private:
  // The numeric order matters: idOf puts the kind in the high bits, which decides which side of a
  // touch comes first.
  enum class Kind : uint8_t { Ground, Building, CarBody, CarSensor, Walker, Ragdoll };
  enum class Tag : uint8_t { Untagged, Traffic, Player };
  // What a Bullet object stands for; its user pointer points here.
  struct Handle {
    Kind kind;
    // Read according to kind: the block for a building, the position in cars_ or walkers_ for a
    // mover, and 0 for the ground and the ragdolls.
    int index;
    Tag tag;
  };
  // Collision groups as the physics layer sets them.
  enum Group : int { kDynamic = 1, kKinematic = 2, kStaticSolid = 4, kSensor = 8 };
  static constexpr int kMaskDynamic = kDynamic | kKinematic | kStaticSolid | kSensor;
  // A pair needs each side's group in the other's mask. A held car therefore meets dynamic bodies
  // and sensors, but neither the ground, the buildings nor another held car.
  static constexpr int kMaskKinematic = kDynamic | kSensor;
  static constexpr int kMaskStatic = kDynamic | kSensor;

  static constexpr float kMaxSteer = 45, kMaxSpeed = kCarMaxSpeed, kEnginePower = 50, kMaxBrake = 150;
  static constexpr float kTwoPi = 6.2831855f;
  // Bullet also keeps contact points for shapes that are near but still apart; a point counts as a
  // touch up to this distance.
  static constexpr float kTouch = 0.01f;
  static constexpr double kFlash = 4.8;

  using Raycaster = bench::DirectRaycaster;

  // No pairs within one car (its chassis and its sensor).
  struct PairFilter : btOverlapFilterCallback {
    // A custom callback replaces Bullet's own group and mask test, so that test is repeated here
    // first. A held car (group 2) against a building (mask 1 + 8 = 9) gives 2 & 9 = 0: no pair.
    // The index is compared only between two car parts, since walkers count from 0 as well.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
          !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
        return false;
      }
      const Handle* ha = handleOf(static_cast<const btCollisionObject*>(a->m_clientObject));
      const Handle* hb = handleOf(static_cast<const btCollisionObject*>(b->m_clientObject));
      const bool carA = ha && (ha->kind == Kind::CarBody || ha->kind == Kind::CarSensor);
      const bool carB = hb && (hb->kind == Kind::CarBody || hb->kind == Kind::CarSensor);
      return !(carA && carB && ha->index == hb->index);
    }
  };

  // Members are destroyed in reverse order, so the vehicle goes before the raycaster and body it
  // uses, and the handles go last. What Bullet points to lives on the heap, so moving a Car within
  // the vector leaves those pointers valid.
  struct Car {
    std::unique_ptr<Handle> bodyHandle, sensorHandle;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<Raycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::unique_ptr<btCollisionObject> sensor;
    btTransform sensorOffset;
    btVector3 inertia;
    const std::vector<btVector3>* nodes = nullptr;
    int currentNode = 0;
    bool isBreaking = false, inRadius = false, kinematic = false;
    // steer is in degrees until applyWheels converts it. spinBefore is the front-left wheel's
    // rotation just before the last step, from which drive() works out the speed.
    float currSpeed = 0, steer = 0, motor = 0, brake = 0, spinBefore = 0;
    double lightUntil = -1;  // a bump flash runs until then (nothing to light here; it gates the alarm)
    std::array<btQuaternion, 4> models;  // the wheel models' rotations
    btVector3 before{0, 0, 0};
  };
  struct Walker {
    std::unique_ptr<Handle> handle;
    std::unique_ptr<btRigidBody> body;
    const std::vector<btVector3>* nodes = nullptr;
    int currentNode = 0;
    // isStop halts the walker and intrigger keeps it halted: walk() sets off again once isStop is
    // set without intrigger. When alive turns false the entry stays in walkers_, so the other
    // walkers' indices still hold.
    bool isStop = false, intrigger = false, alive = true;
    float speed = 1;
    btVector3 before{0, 0, 0};
  };
  // A pair in contact, with a the side of the lower id. Touches are kept until the next step to
  // detect exits, so their handles must live that long; a knocked-down walker's handle does,
  // because its entry stays.
  struct Touch {
    uint64_t key;
    bool trigger;
    const Handle* a;
    const Handle* b;
    bool operator<(const Touch& o) const { return key < o.key; }
  };

  static Tag tagOf(std::string_view name) {
    if (name == "Player") return Tag::Player;
    if (name == kTrafficTag) return Tag::Traffic;
    return Tag::Untagged;
  }
  static const Handle* handleOf(const btCollisionObject* o) {
    return static_cast<const Handle*>(o->getUserPointer());
  }
  static btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
  static std::vector<btVector3> toBt(const std::vector<Vec3>& v) {
    std::vector<btVector3> out;
    for (Vec3 p : v) out.push_back(bt(p));
    return out;
  }
  static btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

  btBoxShape* box(Vec3 size) { return bench::boxShape(shapes_, size); }

  // The handle is copied to the heap so that the user pointer survives growth of staticHandles_.
  // The pose is set before the object is added, because Bullet computes its bounds at that moment.
  void addStatic(btCollisionShape* shape, Vec3 at, Handle h) {
    auto handle = std::make_unique<Handle>(h);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setUserPointer(handle.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
    // Asleep, a static is skipped by the bounds update and still collides with anything awake.
    o->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(o.get(), kStaticSolid, kMaskStatic);
    staticHandles_.push_back(std::move(handle));
    statics_.push_back(std::move(o));
  }

  void addCar(const Placement& p, int k) {
    const TrafficCarBody& cb = city_.car;
    Car c;
    c.bodyHandle = std::make_unique<Handle>(Handle{Kind::CarBody, k, Tag::Traffic});
    c.sensorHandle = std::make_unique<Handle>(Handle{Kind::CarSensor, k, Tag::Traffic});
    chassis_->calculateLocalInertia(cb.mass, c.inertia);
    c.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(cb.mass, nullptr, chassis_, c.inertia));
    c.body->setUserPointer(c.bodyHandle.get());
    c.body->setWorldTransform(btTransform(bt(p.rotation), bt(p.position)));
    world_.addRigidBody(c.body.get(), kDynamic, kMaskDynamic);

    c.raycaster = std::make_unique<Raycaster>(world_, c.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    c.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.body.get(), c.raycaster.get());
    c.vehicle->setCoordinateSystem(0, 1, 2);
    // Front-left, front-right, back-left, back-right. applyWheels steers and drives wheels 0 and
    // 1, and frame() reads 0 and 2, so this order must stay.
    const float corners[4][2] = {
        {-cb.wheelX, cb.wheelZ}, {cb.wheelX, cb.wheelZ}, {-cb.wheelX, -cb.wheelZ}, {cb.wheelX, -cb.wheelZ}};
    for (const auto& xz : corners) {
      btWheelInfo& w =
          c.vehicle->addWheel(btVector3(xz[0], cb.wheelY, xz[1]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              cb.suspensionDistance, cb.wheelRadius, tuning, xz[1] > 0);
      // Starts the wheel at its full drop; updateWheelTransform below places it from this length
      // before a ray has been cast.
      w.m_raycastInfo.m_suspensionLength = cb.suspensionDistance;
      // Bullet multiplies the suspension force by the chassis mass, so spring and damper are
      // divided by it to act as plain forces.
      w.m_suspensionStiffness = cb.spring / cb.mass;
      w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = cb.damper / cb.mass;
      w.m_frictionSlip = cb.friction;
      w.m_maxSuspensionForce = 1e6f;
      // Bullet takes the travel in centimetres: a distance of 0.3 becomes 30.
      w.m_maxSuspensionTravelCm = cb.suspensionDistance * 100;
    }
    for (int i = 0; i < 4; ++i) c.vehicle->updateWheelTransform(i, false);
    world_.addAction(c.vehicle.get());

    c.sensorOffset = btTransform(btQuaternion::getIdentity(), bt(cb.sensorCenter(sensorReach())));
    c.sensor = std::make_unique<btCollisionObject>();
    c.sensor->setCollisionShape(sensorShape_);
    c.sensor->setUserPointer(c.sensorHandle.get());
    // Without contact response the sensor reports overlaps and pushes nothing. It is no rigid
    // body, so step() carries it along with the car by hand.
    c.sensor->setCollisionFlags(c.sensor->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet skips pairs in which both sides sleep; a sensor that stays awake goes on detecting a
    // body that has come to rest.
    c.sensor->forceActivationState(DISABLE_DEACTIVATION);
    c.sensor->setWorldTransform(c.body->getWorldTransform() * c.sensorOffset);
    world_.addCollisionObject(c.sensor.get(), kSensor, kMaskDynamic);

    c.nodes = &carLoops_[static_cast<size_t>(p.block)];
    c.currentNode = p.startNode;
    cars_.push_back(std::move(c));
  }

  void addWalker(const Placement& p, int m) {
    const PedestrianBody& pb = city_.figure;
    Walker w;
    w.handle = std::make_unique<Handle>(Handle{Kind::Walker, m, Tag::Untagged});
    btVector3 inertia;
    capsule_->calculateLocalInertia(pb.mass, inertia);
    w.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(pb.mass, nullptr, capsule_.get(), inertia));
    w.body->setUserPointer(w.handle.get());
    // The placement gives the feet, while the body's origin is the capsule's centre, half a height
    // above them.
    w.body->setWorldTransform(
        btTransform(bt(p.rotation), bt(p.position) + quatRotate(bt(p.rotation), standUp_)));
    // Contacts cannot tip or turn the figure; walk() changes its heading by writing the pose.
    w.body->setAngularFactor(btVector3(0, 0, 0));
    w.body->setFriction(0);
    world_.addRigidBody(w.body.get(), kDynamic, kMaskDynamic);
    w.nodes = &walkLoops_[static_cast<size_t>(p.block)];
    w.currentNode = p.startNode;
    walkers_.push_back(std::move(w));
  }

  // Both the sensor's size and its offset are derived from this one value, so the box stays lined
  // up with the car's front.
  float sensorReach() const { return city_.car.sensorReach(kMaxSpeed, kMaxBrake); }

  bool listed(Tag t) const {
    return std::find(sensorTags_.begin(), sensorTags_.end(), t) != sensorTags_.end();
  }

  // Closer than 2 units to the node: the next one, wrapping.
  static bool moveOn(const btVector3& at, const std::vector<btVector3>& nodes, int& current) {
    // Reaching the last node leads back to the first: in a loop of 16 nodes, 15 is followed by 0.
    if (!((at - nodes[static_cast<size_t>(current)]).length() < 2.0f)) return false;
    current = current == static_cast<int>(nodes.size()) - 1 ? 0 : current + 1;
    return true;
  }

  // Switches a car between driven and held. Bullet fixes a body's group, mask and static or moving
  // role when it is added, so the body is taken out, changed and put back. The early return lets
  // drive() call this every step without adding the vehicle action twice.
  void setKinematic(Car& c, bool on) {
    if (on == c.kinematic) return;
    c.kinematic = on;
    btRigidBody& b = *c.body;
    world_.removeRigidBody(&b);
    if (on) {
      world_.removeAction(c.vehicle.get());
      b.setMassProps(0, btVector3(0, 0, 0));
      b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // The mass must be back before the body is added again, because Bullet computes the gravity
      // force from it at that point.
      b.setMassProps(city_.car.mass, c.inertia);
      b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      b.forceActivationState(ACTIVE_TAG);
      world_.addAction(c.vehicle.get());
    }
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // setMassProps changes only the inertia in the body's own frame; the world-space tensor the
    // solver uses has to be refreshed.
    b.updateInertiaTensor();
    world_.addRigidBody(&b, on ? kKinematic : kDynamic, on ? kMaskKinematic : kMaskDynamic);
  }

  // Works out steering, speed, hold and motor for one car from its pose and the flags left by the
  // previous step's contacts. It changes no wheel itself; applyWheels passes the results on.
  void drive(Car& c) {
    const btTransform& pose = c.body->getWorldTransform();
    const btVector3 at = pose.getOrigin();
    c.inRadius = (at - center_).length() <= radius_;
    const bool driving = !c.isBreaking && c.inRadius;
    if (driving) {
      const std::vector<btVector3>& nodes = *c.nodes;
      btVector3 node = nodes[static_cast<size_t>(c.currentNode)];
      // The node as seen from the car: x to the side, z ahead.
      btVector3 local = pose.inverse()(node);
      // Driven past (behind, and nearer than the node after it): on to the next.
      const btVector3& next = nodes[(static_cast<size_t>(c.currentNode) + 1) % nodes.size()];
      if (local.z() < 0 && (at - node).length() < (next - node).length()) {
        c.currentNode = (c.currentNode + 1) % static_cast<int>(nodes.size());
        ++nodesPassed_;
        node = nodes[static_cast<size_t>(c.currentNode)];
        local = pose.inverse()(node);
      }
      const float length = local.length();
      // Standing exactly on the node gives no direction, and the division below would fail.
      if (!(length > 0)) {
        c.steer = 0;
      } else if (local.z() >= 0) {
        // The sideways share of the distance scales the lock: a node at (3, 0, 4) is 5 away, so
        // the steer is 3 / 5 * 45 = 27 degrees.
        c.steer = local.x() / length * kMaxSteer;
      } else {
        c.steer = local.x() < 0 ? -kMaxSteer : kMaxSteer;  // behind: full lock towards it
      }
    }
    float rpm = 0;
    if (!c.kinematic) {
      const btWheelInfo& fl = c.vehicle->getWheelInfo(0);
      // Wheel angle turned in one step, as turns per minute: a tenth of a turn in a step of 0.02 s
      // is 5 turns a second, or 300.
      rpm = (fl.m_rotation - c.spinBefore) / kStep / (2 * std::numbers::pi_v<float>)*60.0f;
    }
    // Thousands of units per hour: a wheel of radius 0.4 at 300 rpm covers about 754 units a
    // minute, which gives about 45. The limits of 2 and kMaxSpeed are compared on this scale,
    // unlike the units per second in carsMoving().
    c.currSpeed = kTwoPi * city_.car.wheelRadius * rpm * 60 / 1000;
    // A car is frozen only once it is nearly still. A held car has rpm 0, so it stays held until
    // it is back in the zone with nothing to brake for.
    setKinematic(c, c.currSpeed < 2 && (c.isBreaking || !c.inRadius));
    // Braking inside the zone leaves the motor on here; applyWheels drops it as soon as the brake
    // is set.
    c.motor = c.currSpeed < kMaxSpeed && (!c.isBreaking || c.inRadius) ? kEnginePower : 0.0f;
    // Tests the node chosen above, so a car can pass two nodes in one step, and both are counted.
    if (driving && moveOn(at, *c.nodes, c.currentNode)) ++nodesPassed_;
  }

  void applyWheels(Car& c) {
    if (c.kinematic) return;
    const float radius = city_.car.wheelRadius;
    // Bullet takes the brake as an impulse and the engine as a force, so only the brake torque is
    // multiplied by the step after dividing by the radius.
    const float brake = c.brake / radius * kStep;
    const float drive = brake > 0 ? 0.0f : c.motor / radius;
    const float steer = c.steer * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < 2; ++i) {
      btWheelInfo& w = c.vehicle->getWheelInfo(i);
      w.m_engineForce = drive;
      w.m_brake = brake;
      w.m_steering = steer;
    }
    // Saved just before the step, so the next drive() sees exactly one step's rotation.
    c.spinBefore = c.vehicle->getWheelInfo(0).m_rotation;
    // Setting an engine force does not wake a sleeping body.
    if (drive != 0) c.body->activate(true);
  }

  // The figure's feet: its capsule stands on them.
  btVector3 feetOf(const btRigidBody& b) const {
    return b.getWorldTransform().getOrigin() - quatRotate(b.getOrientation(), standUp_);
  }

  // Walking, friction with the ground would hold the figure below its speed; standing, it brings
  // it to rest.
  static void stand(Walker& w, bool on) {
    w.isStop = on;
    w.body->setFriction(on ? 0.5f : 0.0f);
  }

  // Moves one walker for a step. Beyond the zone it just stands; inside, it sets off again by
  // itself once no sensor holds it, which also covers a bump too weak to knock it down.
  void walk(Walker& w) {
    btRigidBody& b = *w.body;
    const btVector3 at = feetOf(b);
    if ((at - center_).length() > radius_) {
      stand(w, true);
      return;
    }
    if (w.isStop && !w.intrigger) stand(w, false);
    if (w.isStop) return;
    // Replaces the whole velocity, so whatever gravity or a push added in the last step is dropped
    // while walking.
    b.setLinearVelocity(quatRotate(b.getOrientation(), btVector3(0, 0, 1)) * w.speed);
    b.activate(true);
    // The result is ignored because nodesPassed_ counts cars only. This comes before the node is
    // read, so the walker already turns towards the new one.
    moveOn(at, *w.nodes, w.currentNode);
    const btVector3& node = (*w.nodes)[static_cast<size_t>(w.currentNode)];
    const Quat look = Quat::lookRotation(Vec3{node.x(), node.y(), node.z()} - Vec3{at.x(), at.y(), at.z()});
    const btQuaternion turned = bt(look);
    // Walking straight at the node, the heading does not change and the body is left alone.
    if (std::abs(turned.dot(b.getOrientation())) > 1 - 1e-7f) return;
    // Turns the figure about its feet: the capsule's centre is worked out again from the same
    // ground point.
    const btTransform pose(turned, at + quatRotate(turned, standUp_));
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
  }

  // One fixed step. The rules run first, on the flags of the last step's contacts. Velocities are
  // then saved before the solver alters them, since a bump is judged by the speeds that led to it.
  // After the simulation the sensors catch up with their cars, and contacts() sets the flags for
  // the next step.
  void step() {
    for (Car& c : cars_) drive(c);
    for (Walker& w : walkers_) {
      if (w.alive) walk(w);
    }
    for (Car& c : cars_) {
      applyWheels(c);
      c.before = c.kinematic ? btVector3(0, 0, 0) : c.body->getLinearVelocity();
    }
    for (Walker& w : walkers_) {
      if (w.alive) w.before = w.body->getLinearVelocity();
    }
    clearTriggerManifolds();
    // With 0 substeps Bullet advances exactly once by the given time and keeps no clock of its
    // own; frame() does the accumulating.
    world_.stepSimulation(kStep, 0, kStep);
    for (Car& c : cars_) {
      c.sensor->setWorldTransform(c.body->getWorldTransform() * c.sensorOffset);
      world_.updateSingleAabb(c.sensor.get());
    }
    contacts();
  }

  // A trigger's manifold keeps its points after the overlap ends; each step asks afresh.
  void clearTriggerManifolds() {
    btDispatcher& d = *world_.getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      // Manifolds between two solid bodies keep their points, which the solver uses to start from
      // its last solution.
      if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
      m->clearManifold();
    }
  }

  static uint64_t idOf(const Handle& h) {
    // Kind above bit 24, index below, so an index must stay under 16777216 for ids to be unique.
    // Car body 3 has id 2 * 16777216 + 3 = 33554435, and each id fits the 32 bits contacts() gives
    // it.
    return (static_cast<uint64_t>(h.kind) << 24) | static_cast<uint64_t>(h.index);
  }

  // Collisions only matter to a walker bumped by something tagged, or a car bumped by something listed.
  bool collisionMatters(const Handle& a, const Handle& b) const {
    auto side = [&](const Handle& self, const Handle& other) {
      return (self.kind == Kind::Walker && other.tag != Tag::Untagged) ||
             (self.kind == Kind::CarBody && listed(other.tag));
    };
    return side(a, b) || side(b, a);
  }

  // Collects the pairs now touching, then compares them with the last step's to raise events.
  // Events wait until the manifolds have been read, because knockDown removes a body from the
  // world and its manifolds with it.
  void contacts() {
    found_.clear();
    btDispatcher& d = *world_.getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      const Handle* a = handleOf(m->getBody0());
      const Handle* b = handleOf(m->getBody1());
      const bool trigger = a->kind == Kind::CarSensor || b->kind == Kind::CarSensor;
      if (!trigger && !collisionMatters(*a, *b)) continue;
      bool touching = false;
      for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= kTouch;
      if (!touching) continue;
      uint64_t ia = idOf(*a), ib = idOf(*b);
      // Bullet may give the two bodies in either order; putting the lower id first gives a pair
      // the same key in each step.
      if (ia > ib) {
        std::swap(ia, ib);
        std::swap(a, b);
      }
      found_.push_back({(ia << 32) | ib, trigger, a, b});
    }
    std::sort(found_.begin(), found_.end());
    size_t i = 0, j = 0;
    // Merges two lists sorted by key. With 1 and 4 before and 4 and 7 now, 1 exits, 4 stays and 7
    // is new. Solid pairs raise one Collide when they first touch, and nothing while they last or
    // when they part.
    while (i < touching_.size() || j < found_.size()) {
      if (j == found_.size() || (i < touching_.size() && touching_[i].key < found_[j].key)) {
        const Touch& gone = touching_[i++];
        if (gone.trigger) pairEvent(gone, Phase::Exit);
      } else if (i == touching_.size() || found_[j].key < touching_[i].key) {
        const Touch& fresh = found_[j++];
        pairEvent(fresh, fresh.trigger ? Phase::Enter : Phase::Collide);
      } else {
        const Touch& still = found_[j++];
        ++i;
        if (still.trigger) pairEvent(still, Phase::Stay);
      }
    }
    // The sorted list becomes the next step's reference, and the old one's storage is reused.
    touching_.swap(found_);
  }

  enum class Phase { Enter, Stay, Exit, Collide };

  void pairEvent(const Touch& t, Phase phase) {
    sideEvent(*t.a, *t.b, phase);
    sideEvent(*t.b, *t.a, phase);
  }

  // Another traffic car coming the other way holds nothing: it passes in its own lane.
  bool oncoming(const Car& c, const Handle& other) const {
    if (other.tag != Tag::Traffic || (other.kind != Kind::CarBody && other.kind != Kind::CarSensor))
      return false;
    const btVector3 ours = quatRotate(c.body->getOrientation(), btVector3(0, 0, 1));
    const btVector3 theirs =
        quatRotate(cars_[static_cast<size_t>(other.index)].body->getOrientation(), btVector3(0, 0, 1));
    // -0.5 is the cosine of 120 degrees: headings at least that far apart count as oncoming, while
    // a car crossing at a right angle gives 0 and still holds.
    return ours.dot(theirs) <= -0.5f;
  }

  btVector3 velocityBefore(const Handle& h) const {
    switch (h.kind) {
      case Kind::CarBody:
      case Kind::CarSensor:
        return cars_[static_cast<size_t>(h.index)].before;
      case Kind::Walker:
        return walkers_[static_cast<size_t>(h.index)].before;
      default:
        // Ground, buildings and ragdolls count as at rest.
        return {0, 0, 0};
    }
  }

  // Applies one touch to one of its sides; pairEvent calls it again with the roles swapped, so
  // each side changes only its own state.
  void sideEvent(const Handle& self, const Handle& other, Phase phase) {
    if (self.kind == Kind::CarBody || self.kind == Kind::CarSensor) {
      Car& c = cars_[static_cast<size_t>(self.index)];
      // Its body inside another car's sensor is that car's business; an exit clears it all the same.
      if (self.kind == Kind::CarBody && (phase == Phase::Enter || phase == Phase::Stay)) return;
      const bool honks = listed(other.tag) && other.tag != Tag::Traffic;
      switch (phase) {
        case Phase::Enter:
          if (honks) ++horns_;
          break;
        case Phase::Stay:
          if (listed(other.tag) && !oncoming(c, other)) c.isBreaking = true;
          break;
        case Phase::Exit:
          // If another touch still holds the car, that touch's Stay sets the flag again, at the
          // latest in the next step.
          c.isBreaking = false;
          break;
        case Phase::Collide:
          // A bump during a running flash does not extend it.
          if (honks && time_ >= c.lightUntil) c.lightUntil = time_ + kFlash;
          break;
      }
      return;
    }
    if (self.kind != Kind::Walker) return;
    Walker& w = walkers_[static_cast<size_t>(self.index)];
    // A walker knocked down earlier in the same pass can still have events waiting in the list.
    if (!w.alive) return;
    switch (phase) {
      case Phase::Enter:
        break;
      case Phase::Stay:
        stand(w, true);
        w.intrigger = true;
        break;
      case Phase::Exit:
        stand(w, false);
        w.intrigger = false;
        break;
      case Phase::Collide:
        if (other.tag == Tag::Untagged) break;
        w.isStop = true;
        // Measures the difference of velocities, not the car's speed. A walker at (0, 0, 1) hit by
        // a car at (5, 0, 0) gives about 5.1 and falls; a car at (0, 0, 0.5) gives 0.5 and merely
        // stops it.
        if ((w.before - velocityBefore(other)).length() >= 1.0f) knockDown(w);
        break;
    }
  }

  // Swaps the upright capsule for a loose box lying at its feet. The feet are read first, while
  // the old body still has its pose.
  void knockDown(Walker& w) {
    const btVector3 at = feetOf(*w.body);
    world_.removeRigidBody(w.body.get());
    // Its touches end with the body: the next step reports their exits to the other sides.
    w.alive = false;
    const PedestrianBody& pb = city_.figure;
    btVector3 inertia;
    ragdollShape_->calculateLocalInertia(pb.mass, inertia);
    auto doll = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(pb.mass, nullptr, ragdollShape_, inertia));
    // The ragdolls share this one handle; it is untagged, so they neither make a car brake nor
    // knock down a walker.
    doll->setUserPointer(&ragdollHandle_);
    // Half the box's thickness of 0.3, so it starts resting on the ground.
    doll->setWorldTransform(btTransform(btQuaternion::getIdentity(), at + btVector3(0, 0.15f, 0)));
    world_.addRigidBody(doll.get(), kDynamic, kMaskDynamic);
    ragdolls_.push_back(std::move(doll));
  }

  const City& city_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Declared after the four parts it takes pointers to, so it is built after them and destroyed
  // before them.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  PairFilter filter_;
  // Owns the boxes and the plane; chassis_, sensorShape_ and ragdollShape_ point into it, and many
  // bodies share one shape.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<Handle>> staticHandles_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  btBoxShape* chassis_ = nullptr;
  btBoxShape* sensorShape_ = nullptr;
  std::unique_ptr<btCapsuleShape> capsule_;
  btBoxShape* ragdollShape_ = nullptr;
  Handle ragdollHandle_{Kind::Ragdoll, 0, Tag::Untagged};
  std::vector<std::vector<btVector3>> carLoops_, walkLoops_;
  std::vector<Tag> sensorTags_;
  std::vector<Car> cars_;
  std::vector<Walker> walkers_;
  std::vector<std::unique_ptr<btRigidBody>> ragdolls_;
  // Last step's touches and this step's, both sorted by key when they are merged.
  std::vector<Touch> touching_, found_;
  btVector3 center_;
  btVector3 standUp_{0, 0, 0};  // from a figure's feet to its capsule's centre
  float radius_ = 0;
  // Simulated seconds; time_ moves on after a step, so events see the time at which their step
  // began.
  double accumulator_ = 0, time_ = 0;
  long nodesPassed_ = 0;
  long horns_ = 0;
};

}  // namespace
}  // namespace pm
