// The physics layer's cost over Bullet itself: a city block of 200 four-wheeled cars driving and
// 300 walkers (capsules whose velocity is set every step) among 500 static boxes, stepped 1,000
// times through the engine (one fixed step per frame), against the same Bullet world built and
// stepped directly. The engine should cost at most 1.2 times the direct world. Beside it, the
// cost of physics components coming and going (traffic spawned and removed every frame).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "direct_bullet.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace pm {
namespace {

// Every count below is per lane, so the totals are products: 20 x 10 = 200 cars, 20 x 15 = 300
// walkers and 20 x 25 = 500 boxes.
constexpr int kLanes = 20;
constexpr int kCarsPerLane = 10;
constexpr int kWalkersPerLane = 15;
constexpr int kBoxRows = 25;
constexpr int kSteps = 1000;
constexpr float kStep = static_cast<float>(Engine::kFixedStep);

// One set of numbers feeds both worlds, so a change here keeps them comparable. The torque is per
// wheel: 400 / 0.35 is about 1143 of force on each, which over four wheels and 1200 of mass gives
// about 3.8 units per second squared.
constexpr float kCarMass = 1200, kWheelRadius = 0.35f, kSuspension = 0.3f, kSpring = 35000, kDamper = 4500,
                kGrip = 1.2f, kTorque = 400, kCruise = 12;
constexpr float kWalkerMass = 70, kWalkerRadius = 0.3f, kWalkerHeight = 1.8f, kWalk = 1.4f;
// The hull's centre is half its height above the car's origin, so the hull spans y 0 to 0.6 there
// and the wheels mount level with its underside.
const Vec3 kHull{1.8f, 0.6f, 4.2f}, kHullCenter{0, 0.3f, 0}, kBoxSize{6, 12, 16};
const Vec3 kWheels[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};

// Streets run along z; each lane has its cars, a pavement of walkers and a row of buildings.
struct Layout {
  std::vector<Vec3> cars, walkers, boxes;
  Layout() {
    for (int lane = 0; lane < kLanes; ++lane) {
      // Lanes are 20 apart, from x = -190 to 190. Within one, cars drive at x, walkers at x + 5.5,
      // and the 6-wide buildings cover x + 7 to x + 13, so nobody's straight path meets a wall or
      // the next lane.
      float x = -190.0f + 20.0f * static_cast<float>(lane);
      for (int i = 0; i < kCarsPerLane; ++i)
        cars.push_back({x, 0.9f, -300.0f + 25.0f * static_cast<float>(i)});
      for (int i = 0; i < kWalkersPerLane; ++i)
        walkers.push_back({x + 5.5f, 0, -300.0f + 20.0f * static_cast<float>(i)});
      for (int i = 0; i < kBoxRows; ++i)
        boxes.push_back({x + 10, 6, -300.0f + 24.0f * static_cast<float>(i)});
    }
  }
};

// Sums in double so that adding hundreds of floats loses no precision. An empty list would give 0
// / 0, so the callers need at least one car and one walker.
float meanZ(const std::vector<float>& zs) {
  double sum = 0;
  for (float z : zs) sum += z;
  return static_cast<float>(sum / static_cast<double>(zs.size()));
}

// ---- the engine's world

class Driver : public Component {
  PM_COMPONENT(Driver)
 public:
  // On-off speed control along the lane: full torque on each wheel below 12 units per second, none
  // at or above it. DirectCity::step applies the same rule, and the two must change together.
  void FixedUpdate() override {
    float torque = body->velocity().z < kCruise ? kTorque : 0;
    for (WheelCollider* w : wheels) w->motorTorque = torque;
  }
  // Borrowed pointers, filled in by EngineCity while it builds the car. They must be set before
  // the first FixedUpdate, which uses them unchecked.
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
};
PM_DEFINE_COMPONENT(Driver, ::pm::Component, [](auto&) {})

class Walker : public Component {
  PM_COMPONENT(Walker)
 public:
  // Replaces x and z but passes y through, so gravity and ground contact still decide the vertical
  // motion while any sideways push is cancelled at each step.
  void FixedUpdate() override { body->setVelocity({0, body->velocity().y, kWalk}); }
  Rigidbody* body = nullptr;
};
PM_DEFINE_COMPONENT(Walker, ::pm::Component, [](auto&) {})

struct EngineCity {
  Engine engine;
  std::vector<GameObject*> cars, walkers;

  explicit EngineCity(const Layout& layout) {
    auto staticBox = [&](Vec3 at, Vec3 size) {
      GameObject& g = engine.createObject("Box");
      g.setPosition(at);
      g.addComponent<BoxCollider>().setSize(size);
    };
    // The slab is 1 thick and centred at y = -0.5, which puts its top at y = 0, where the walkers'
    // feet and the buildings' bases are.
    staticBox({0, -0.5f, 0}, {1000, 1, 1000});
    for (Vec3 at : layout.boxes) staticBox(at, kBoxSize);
    for (Vec3 at : layout.cars) {
      GameObject& car = engine.createObject("Car");
      car.setPosition(at);
      auto& rb = car.addComponent<Rigidbody>();
      rb.setMass(kCarMass);
      auto& hull = car.addComponent<BoxCollider>();
      hull.setSize(kHull);
      hull.setCenter(kHullCenter);
      auto& driver = car.addComponent<Driver>();
      driver.body = &rb;
      for (Vec3 local : kWheels) {
        // The wheel is a child of the car, so its local position is measured from the car's
        // origin, not from the hull's raised centre. DirectCity has to convert for that.
        GameObject& w = engine.createObject("Wheel", car.ref());
        w.setLocalPosition(local);
        auto& wheel = w.addComponent<WheelCollider>();
        wheel.radius = kWheelRadius;
        wheel.suspensionDistance = kSuspension;
        wheel.spring = kSpring;
        wheel.damper = kDamper;
        wheel.friction = kGrip;
        driver.wheels.push_back(&wheel);
      }
      cars.push_back(&car);
    }
    for (Vec3 at : layout.walkers) {
      GameObject& g = engine.createObject("Walker");
      g.setPosition(at);
      auto& rb = g.addComponent<Rigidbody>();
      rb.setMass(kWalkerMass);
      rb.setFreezeRotation(true, true, true);
      auto& capsule = g.addComponent<CapsuleCollider>();
      capsule.setRadius(kWalkerRadius);
      capsule.setHeight(kWalkerHeight);
      // The object's origin is at the feet, so the capsule is raised by half its height: 1.8 / 2 =
      // 0.9.
      capsule.setCenter({0, kWalkerHeight / 2, 0});
      g.addComponent<Walker>().body = &rb;
      walkers.push_back(&g);
    }
    engine.runFrame(0);                                 // start steps, no physics
    engine.extension<PhysicsWorld>().syncTransforms();  // build the Bullet objects before timing
  }
  void step() { engine.runFrame(Engine::kFixedStep); }
  float carZ() const {
    std::vector<float> z;
    for (GameObject* g : cars) z.push_back(g->position().z);
    return meanZ(z);
  }
  float walkerZ() const {
    std::vector<float> z;
    for (GameObject* g : walkers) z.push_back(g->position().z);
    return meanZ(z);
  }
};

// ---- the same world in Bullet, by hand

struct DirectCity {
  using Raycaster = bench::DirectRaycaster;
  // The vehicle and the raycaster keep raw pointers to the body, so the body is declared first and
  // destroyed last. All three live on the heap, which keeps those pointers valid when a Car is
  // moved into the vector.
  struct Car {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<Raycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };

  // Declaration order matters from here on: the world uses the four objects above it, and bodies
  // use the shapes, so members are destroyed in reverse with the users going first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<Car> cars;
  std::vector<std::unique_ptr<btRigidBody>> walkers;

  btBoxShape* box(Vec3 size) { return bench::boxShape(shapes, size); }
  // Makes a dynamic body but does not add it to the world. There is no motion state, so the
  // transform is set by hand, and the carZ and walkerZ readings come straight from the body.
  std::unique_ptr<btRigidBody> body(float mass, btCollisionShape* shape, btVector3 at) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // Swept collision starts only when a body moves further in one step than its smallest half
    // extent, and uses a sphere a little smaller than that. For the hull, half extents of 0.9, 0.3
    // and 2.1 give a threshold of 0.3 and a radius of 0.24.
    float inner = std::min({half.x(), half.y(), half.z()});
    b->setCcdMotionThreshold(inner);
    b->setCcdSweptSphereRadius(inner * 0.8f);
    return b;
  }

  explicit DirectCity(const Layout& layout) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes bounding boxes of active objects only. This works together with the
    // sleeping state given to the static boxes below: left active, all 501 of them would be
    // refreshed on every step.
    world.setForceUpdateAllAabbs(false);
    auto staticBox = [&](Vec3 at, Vec3 size) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(box(size));
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      o->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get());
      statics.push_back(std::move(o));
    };
    staticBox({0, -0.5f, 0}, {1000, 1, 1000});
    for (Vec3 at : layout.boxes) staticBox(at, kBoxSize);
    btBoxShape* hull = box(kHull);
    for (Vec3 at : layout.cars) {
      Car car;
      // A Bullet body's origin is its centre of mass, here the hull's centre, so the body starts
      // 0.3 above the car's nominal position. The wheel mounts below subtract the same 0.3 and end
      // up where the engine's wheels are.
      car.body = body(kCarMass, hull, btVector3(at.x, at.y + kHullCenter.y, at.z));
      world.addRigidBody(car.body.get());
      car.raycaster = std::make_unique<Raycaster>(world, car.body.get());
      btRaycastVehicle::btVehicleTuning tuning;
      car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), car.raycaster.get());
      // Right is x, up is y and forward is z, to suit lanes that run along z. The axle direction
      // given to each wheel agrees: up (0, 1, 0) crossed with (-1, 0, 0) is (0, 0, 1).
      car.vehicle->setCoordinateSystem(0, 1, 2);
      for (Vec3 w : kWheels) {
        btWheelInfo& info =
            car.vehicle->addWheel(btVector3(w.x, w.y - kHullCenter.y, w.z), btVector3(0, -1, 0),
                                  btVector3(-1, 0, 0), kSuspension, kWheelRadius, tuning, w.z > 0);
        // Bullet multiplies suspension force by the chassis mass, so spring and damper are divided
        // by it first: 35000 / 1200 is about 29.2 and 4500 / 1200 is 3.75. These assignments
        // replace every default that came from `tuning`.
        info.m_suspensionStiffness = kSpring / kCarMass;
        info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = kDamper / kCarMass;
        info.m_frictionSlip = kGrip;
        info.m_maxSuspensionForce = 1e6f;
        // This field is in centimetres: 0.3 becomes 30, which lets the suspension compress through
        // its whole rest length.
        info.m_maxSuspensionTravelCm = kSuspension * 100;
      }
      world.addAction(car.vehicle.get());
      cars.push_back(std::move(car));
    }
    // Bullet's capsule height is the distance between the centres of the two end spheres, so both
    // radii come off: 1.8 - 0.6 = 1.2. One shape serves all the walkers, and `shapes` owns it.
    auto* capsule = new btCapsuleShape(kWalkerRadius, kWalkerHeight - 2 * kWalkerRadius);
    shapes.emplace_back(capsule);
    for (Vec3 at : layout.walkers) {
      auto b = body(kWalkerMass, capsule, btVector3(at.x, at.y + kWalkerHeight / 2, at.z));
      b->setAngularFactor(btVector3(0, 0, 0));
      world.addRigidBody(b.get());
      walkers.push_back(std::move(b));
    }
  }
  // The members holding bodies and vehicles are destroyed before the world, which would still
  // point at them. Everything is therefore taken out of the world first, vehicles before the
  // bodies they act on.
  ~DirectCity() {
    for (Car& c : cars) world.removeAction(c.vehicle.get());
    for (auto& w : walkers) world.removeRigidBody(w.get());
    for (Car& c : cars) world.removeRigidBody(c.body.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }
  void step() {
    for (Car& c : cars) {
      // applyEngineForce takes a force at the tyre, so the torque is divided by the wheel radius.
      float force = c.body->getLinearVelocity().z() < kCruise ? kTorque / kWheelRadius : 0;
      for (int i = 0; i < 4; ++i) c.vehicle->applyEngineForce(force, i);
      // Neither an engine force nor a new velocity wakes a sleeping body in Bullet, so driven cars
      // and all walkers are activated explicitly. A coasting car is left alone.
      if (force != 0) c.body->activate(true);
    }
    for (auto& w : walkers) {
      w->setLinearVelocity(btVector3(0, w->getLinearVelocity().y(), kWalk));
      w->activate(true);
    }
    // With zero substeps allowed, Bullet advances by exactly the time given, in a single step, and
    // carries no remainder over to the next call.
    world.stepSimulation(kStep, 0, kStep);
  }
  float carZ() const {
    std::vector<float> z;
    for (const Car& c : cars) z.push_back(c.body->getWorldTransform().getOrigin().z());
    return meanZ(z);
  }
  float walkerZ() const {
    std::vector<float> z;
    for (const auto& w : walkers) z.push_back(w->getWorldTransform().getOrigin().z());
    return meanZ(z);
  }
};

// ---- benchmarks: one iteration is 1,000 steps of a freshly built city

template <class City>
double runCity(const Layout& layout, float& carZ, float& walkerZ) {
  // City can be any type built from a Layout that has step, carZ and walkerZ. Building it, reading
  // the positions and tearing it down all fall outside the two clock readings, so the returned
  // seconds cover the steps alone.
  City city(layout);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) city.step();
  auto end = std::chrono::steady_clock::now();
  carZ = city.carZ();
  walkerZ = city.walkerZ();
  return std::chrono::duration<double>(end - start).count();
}

template <class City>
void BM_City(benchmark::State& state) {
  Layout layout;
  float carZ = 0, walkerZ = 0;
  // The positions are overwritten in each iteration, so the counters show the last one. For
  // comparison, the starting means are -187.5 for cars and -160 for walkers.
  for (auto _ : state) state.SetIterationTime(runCity<City>(layout, carZ, walkerZ));
  // Where the traffic got to: the two worlds must have done the same work.
  state.counters["car_z"] = carZ;
  state.counters["walker_z"] = walkerZ;
  state.counters["steps"] = kSteps;
}

void BM_DirectBullet(benchmark::State& state) {
  BM_City<DirectCity>(state);
}
void BM_EngineWorld(benchmark::State& state) {
  BM_City<EngineCity>(state);
}
// Manual time makes the report use the seconds passed to SetIterationTime. The fixed count stops
// the library from choosing its own number of these long iterations.
BENCHMARK(BM_DirectBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Both worlds in turn within each iteration, so drift in the machine's speed hits both alike.
void BM_EngineOverDirect(benchmark::State& state) {
  Layout layout;
  double direct = 0, engine = 0;
  float z = 0, w = 0;
  for (auto _ : state) {
    double d = runCity<DirectCity>(layout, z, w);
    double e = runCity<EngineCity>(layout, z, w);
    direct += d;
    engine += e;
    state.SetIterationTime(d + e);
  }
  // Seconds times 1000 are milliseconds, and one iteration is kSteps steps, so the counter's name
  // holds only while kSteps is 1000. Five iterations totalling 2.5 s would read 500. The ratio
  // below divides the totals, so it is not an average of per-iteration ratios.
  state.counters["direct_ms_per_1000_steps"] = direct * 1000 / static_cast<double>(state.iterations());
  state.counters["engine_ms_per_1000_steps"] = engine * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = engine / direct;
}
BENCHMARK(BM_EngineOverDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Spawning and removing: each frame 20 crates (a body and a box) and 2 cars (a body, a hull and
// four wheels) are made in a city of static boxes, and those of 10 frames ago destroyed.
void BM_EngineChurn(benchmark::State& state) {
  constexpr int kFrames = 500, kCrates = 20, kCars = 2, kKeep = 10;
  Layout layout;
  size_t made = 0;
  for (auto _ : state) {
    Engine engine;
    for (Vec3 at : layout.boxes) {
      GameObject& g = engine.createObject("Box");
      g.setPosition(at);
      g.addComponent<BoxCollider>().setSize(kBoxSize);
    }
    std::vector<std::vector<ObjRef>> waves;
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      std::vector<ObjRef> wave;
      for (int i = 0; i < kCrates + kCars; ++i) {
        // Each wave takes 22 consecutive car starts, and the next begins 7 further on: frame 0
        // uses 0 to 21, frame 1 uses 7 to 28. Neighbouring waves thus share 15 places, and new
        // bodies appear overlapping recent ones, which gives the solver contacts to work on.
        const Vec3 at = layout.cars[static_cast<size_t>(frame * 7 + i) % layout.cars.size()];
        GameObject& g = engine.createObject(i < kCrates ? "Crate" : "Car");
        g.setPosition({at.x, at.y + 2, at.z});
        g.addComponent<Rigidbody>().setMass(i < kCrates ? 20 : kCarMass);
        g.addComponent<BoxCollider>().setSize(i < kCrates ? Vec3::one() : kHull);
        if (i >= kCrates) {
          for (Vec3 local : kWheels) {
            GameObject& w = engine.createObject("Wheel", g.ref());
            w.setLocalPosition(local);
            w.addComponent<WheelCollider>().radius = kWheelRadius;
          }
        }
        wave.push_back(g.ref());
        ++made;
      }
      waves.push_back(std::move(wave));
      // The oldest wave goes once an eleventh has been added, so from then on ten waves, or 220
      // crates and cars, remain when the frame runs.
      if (waves.size() > kKeep) {
        for (const ObjRef& o : waves.front()) engine.destroy(o);
        waves.erase(waves.begin());
      }
      engine.runFrame(Engine::kFixedStep);
    }
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  // An inverted rate: measured time divided by all frames run. Five iterations taking 1 s in total
  // give 1 / 2500 = 0.0004 s, which the console prints as 400u.
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Accumulates over all iterations: 500 frames x 22 objects x 5 iterations = 55,000, wheels not
  // counted.
  state.counters["made"] = static_cast<double>(made);
}
BENCHMARK(BM_EngineChurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();
