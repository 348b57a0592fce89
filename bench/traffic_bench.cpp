// City traffic at scale: B × B blocks of 40 × 40 units on flat ground, a 24 × 20 × 24 building in
// the middle of each, N traffic cars driving loops round their blocks in lanes 5.5 units out from the
// buildings and M pedestrians walking pavements 3.5 units out, laid out as in the game's city (corners
// rounded), all in the traffic zone. Frames of 1/60 s with fixed steps of 0.02 s; 60 frames of
// warm-up, then F timed frames, timed in the thread's processor time.
//
//   traffic_bench --blocks B --cars N --pedestrians M --frames F [--direct] [--slab]
//   traffic_bench --table [--frames F] [--repeats R] [--slab]
//
// prints `frames=F us_per_frame=X cars_moving=C nodes_passed=P`: cars faster than 1 unit per second
// at the end, and the node advances of all cars since the start. Without --direct the city runs
// through the engine (the traffic components on the physics layer); with it, the same world and
// the same driving and walking rules are written straight against Bullet, as the reference the
// engine is held to. Both stand on a static plane, Bullet's cheapest flat ground (the engine's
// ground box as the game's city has it, its top face built as a plane); --slab puts both on one
// box slab instead, as the game stood before. Both keep Bullet's ten solver iterations and
// its sleeping (fewer iterations gained under 3 %, and nothing here comes to rest). With no
// arguments it runs a small city. --table runs 60 + 120, 120 + 240 and 240 + 480 on 8 × 8 blocks,
// the engine and the reference on the same ground in turn (best of R runs each, default 3), and prints the
// time per frame of each, their ratio, the time per mover and its growth against the smallest size.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "game/traffic/s_traffic_manager.h"
#include "game/traffic/traffic_prefabs.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/exact_ray.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "scenes/registry.h"
#include "traffic_bench_city.h"
#include "traffic_bench_direct.h"

namespace pm {
namespace {

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "traffic_bench: %s\nusage: traffic_bench --blocks B --cars N --pedestrians M --frames F "
               "[--direct] [--slab]\n"
               "       traffic_bench --table [--frames F] [--repeats R] [--slab]\n",
               why);
  std::exit(2);
}

int number(const char* text, int least) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < least || v > 1000000) usage("bad number");
  return static_cast<int>(v);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](int least) {
      if (i + 1 >= argc) usage("missing value");
      return number(argv[++i], least);
    };
    if (a == "--blocks") {
      o.blocks = value(1);
    } else if (a == "--cars") {
      o.cars = value(0);
    } else if (a == "--pedestrians") {
      o.pedestrians = value(0);
    } else if (a == "--frames") {
      o.frames = value(1);
    } else if (a == "--direct") {
      o.direct = true;
    } else if (a == "--slab") {
      o.slab = true;
    } else if (a == "--table") {
      o.table = true;
    } else if (a == "--repeats") {
      o.repeats = value(1);
    } else {
      usage("unknown option");
    }
  }
  if (o.table && o.direct) usage("--table runs both");
  return o;
}

// ---- the city through the engine

class EngineCity {
 public:
  EngineCity(const City& city, const Options& o) {
    resetGameClassState();
    registerGameContent(engine_);
    engine_.build([&] {
      GameObject& ground = engine_.createObject("Ground");
      ground.setPosition(city.centre() + Vec3{0, -0.5f, 0});
      BoxCollider& floor = ground.addComponent<BoxCollider>();
      floor.setSize({city.groundSize(), 1, city.groundSize()});
      floor.setGround(!o.slab);
      // The player's eye at street level in the middle, looking down one street, as in a mission:
      // what it cannot see is spared what only shows (walkers' limbs).
      GameObject& eye = engine_.createObject("Eye");
      eye.setPosition(city.centre() + Vec3{0, 1.7f, 0});  // on a crossing
      eye.addComponent<Camera>().main = true;
      GameObject& zone = engine_.createObject("TrafficManager");
      zone.setPosition(city.centre());
      zone.addComponent<S_TrafficManager>().traffic_Radius = city.zoneRadius();

      std::vector<GameObject*> carPaths, walkPaths;
      for (int b = 0; b < city.blocks(); ++b) {
        // Untagged: a pedestrian cutting a corner brushes the wall instead of falling as a rag
        // doll (a bump by anything tagged at walking speed knocks it down).
        GameObject& building = engine_.createObject("Building");
        building.setPosition(city.origin(b) + Vec3{kBlock / 2, kBuilding.y / 2, kBlock / 2});
        building.addComponent<BoxCollider>().setSize(kBuilding);
        carPaths.push_back(&layOutPath(engine_, "CarLoop", city.carLoop(b)));
        walkPaths.push_back(&layOutPath(engine_, "WalkLoop", city.pedestrianLoop(b)));
      }
      for (int k = 0; k < o.cars; ++k) {
        const Placement p = city.carAt(k);
        TrafficCarSetup s;
        s.position = p.position;
        s.rotation = p.rotation;
        s.path = carPaths[static_cast<size_t>(p.block)]->ref();
        s.startNode = s.path->child(p.startNode);
        s.sensorTags = kSensorTags;
        s.body = city.car;
        s.maxSpeed = kCarMaxSpeed;
        S_Traffic_CarController& car = buildTrafficCar(engine_, s);
        car.maxSpeed = kCarMaxSpeed;
        cars_.push_back(&car);
      }
      for (int m = 0; m < o.pedestrians; ++m) {
        const Placement p = city.pedestrianAt(m);
        PedestrianSetup s;
        s.position = p.position;
        s.rotation = p.rotation;
        s.path = walkPaths[static_cast<size_t>(p.block)]->ref();
        s.startNode = s.path->child(p.startNode);
        s.body = city.figure;
        buildPedestrian(engine_, s);
      }
    });
    for (S_Traffic_CarController* c : cars_) lastNode_.push_back(c->currentNode);
  }
  ~EngineCity() { resetGameClassState(); }

  void frame() {
    engine_.runFrame(kFrame);
    // At most one advance per car per frame: sides are far longer than a frame's drive.
    for (size_t i = 0; i < cars_.size(); ++i) {
      const int now = cars_[i]->currentNode;
      const size_t n = cars_[i]->nodes.size();
      if (n)
        nodesPassed_ +=
            static_cast<long>((static_cast<size_t>(now) + n - static_cast<size_t>(lastNode_[i])) % n);
      lastNode_[i] = now;
    }
  }
  int carsMoving() const {
    return static_cast<int>(std::count_if(cars_.begin(), cars_.end(),
                                          [](auto* c) { return c->rig->velocity().length() > 1.0f; }));
  }
  long nodesPassed() const { return nodesPassed_; }
  int problems() const { return engine_.errors().sceneErrorCount(); }

 private:
  Engine engine_;
  std::vector<S_Traffic_CarController*> cars_;  // cars are never destroyed here
  std::vector<int> lastNode_;
  long nodesPassed_ = 0;
};

// The thread's processor time: on a shared machine, wall time also counts the other programs.
double cpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

template <class World>
Result run(const City& city, const Options& o) {
  World world(city, o);
  for (int i = 0; i < kWarmUpFrames; ++i) world.frame();
  const double start = cpuMicros();
  for (int i = 0; i < o.frames; ++i) world.frame();
  const double end = cpuMicros();
  benchmark::ClobberMemory();
  Result r;
  r.usPerFrame = (end - start) / o.frames;
  r.carsMoving = world.carsMoving();
  r.nodesPassed = world.nodesPassed();
  if (int n = world.problems()) std::fprintf(stderr, "traffic_bench: %d scene errors\n", n);
  return r;
}

// Every size of the table, the engine and its reference on the same ground in turn, best of
// `repeats` runs each, so that both see the same machine load.
void table(const Options& base) {
  struct Size {
    int cars, pedestrians;
  };
  const Size sizes[] = {{60, 120}, {120, 240}, {240, 480}};
  std::printf("%-9s %11s %11s %8s %13s %13s %8s %8s\n", "traffic", "engine_us", "direct_us", "ratio",
              "engine_us/mv", "direct_us/mv", "eng_grow", "dir_grow");
  double firstEngine = 0, firstDirect = 0;
  for (const Size& size : sizes) {
    Options o = base;
    o.blocks = 8;
    o.cars = size.cars;
    o.pedestrians = size.pedestrians;
    const City city{o.blocks, {}, {}};
    double engine = 1e300, direct = 1e300;
    for (int r = 0; r < o.repeats; ++r) {
      engine = std::min(engine, run<EngineCity>(city, o).usPerFrame);
      direct = std::min(direct, run<DirectCity>(city, o).usPerFrame);
    }
    const double movers = size.cars + size.pedestrians;
    const double engineEach = engine / movers, directEach = direct / movers;
    if (firstEngine == 0) {
      firstEngine = engineEach;
      firstDirect = directEach;
    }
    char label[32];
    std::snprintf(label, sizeof label, "%d+%d", size.cars, size.pedestrians);
    std::printf("%-9s %11.1f %11.1f %8.2f %13.3f %13.3f %8.2f %8.2f\n", label, engine, direct,
                engine / direct, engineEach, directEach, engineEach / firstEngine, directEach / firstDirect);
  }
}

}  // namespace
}  // namespace pm

int main(int argc, char** argv) {
  using namespace pm;
  const Options o = parse(argc, argv);
  if (o.table) {
    table(o);
    return 0;
  }
  const City city{o.blocks, {}, {}};
  if (o.cars > city.maxCars()) usage("at most four cars per block");
  if (o.pedestrians > city.maxPedestrians()) usage("at most eight pedestrians per block");
  const Result r = o.direct ? run<DirectCity>(city, o) : run<EngineCity>(city, o);
  std::printf("frames=%d us_per_frame=%.1f cars_moving=%d nodes_passed=%ld\n", o.frames, r.usPerFrame,
              r.carsMoving, r.nodesPassed);
  return 0;
}
