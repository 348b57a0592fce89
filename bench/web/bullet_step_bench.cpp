// Bullet's step alone, built the same way natively and for the browser, so the two can be set side
// by side on one machine (scripts/web-bench): a street grid of 500 static blocks, 400 boxes and 300
// upright capsules dropped among them in piles, stepped 1,000 times at the engine's 1/60 s with
// its substeps off. Piles keep the solver busy with contacts long after the fall.
//
//   bullet_step_bench [--steps N]      prints the milliseconds per step (mean and median)
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape ground{btVector3(500, 0.5f, 500)}, block{btVector3(3, 6, 8)}, crate{btVector3(0.5f, 0.5f, 0.5f)};
  btCapsuleShape walker{0.3f, 1.2f};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> walkers;

  World() {
    world.setGravity(btVector3(0, -9.81f, 0));
    addStatic(ground, btVector3(0, -0.5f, 0));
    for (int lane = 0; lane < 20; ++lane)
      for (int i = 0; i < 25; ++i) addStatic(block, btVector3(-190.0f + 20 * lane + 10, 6, -300.0f + 24 * i));
    // Piles in the streets: boxes four high, capsules on top of them.
    for (int i = 0; i < 400; ++i) {
      const float x = -190.0f + 20 * static_cast<float>(i % 20),
                  z = -300.0f + 24 * static_cast<float>(i / 20 % 25);
      addBody(crate, 20,
              btVector3(x + 0.3f * static_cast<float>(i % 3), 0.5f + 1.05f * static_cast<float>(i / 100), z));
    }
    for (int i = 0; i < 300; ++i) {
      const float x = -190.0f + 20 * static_cast<float>(i % 20) + 1.5f,
                  z = -300.0f + 24 * static_cast<float>(i / 20);
      btRigidBody* b = addBody(walker, 70, btVector3(x, 5.0f + 2.0f * static_cast<float>(i % 3), z));
      b->setAngularFactor(btVector3(0, 0, 0));
      walkers.push_back(b);
    }
  }
  ~World() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }
  void step() {
    for (btRigidBody* b : walkers) b->setLinearVelocity(btVector3(1.4f, b->getLinearVelocity().y(), 0.3f));
    world.stepSimulation(1.0f / 60, 0);
  }
  void addStatic(btCollisionShape& shape, btVector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get());
    statics.push_back(std::move(o));
  }
  btRigidBody* addBody(btCollisionShape& shape, float mass, btVector3 at) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }
};

}  // namespace

int main(int argc, char** argv) {
  int steps = 1000;
  if (argc == 3 && std::strcmp(argv[1], "--steps") == 0) steps = std::atoi(argv[2]);
  if (steps < 1 || (argc != 1 && argc != 3)) {
    std::fprintf(stderr, "usage: bullet_step_bench [--steps N]\n");
    return 2;
  }
  World w;
  std::vector<double> ms;
  const auto start = Clock::now();
  for (int i = 0; i < steps; ++i) {
    const auto t = Clock::now();
    w.step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
  }
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // Where the piles ended up, so that a broken build (nothing falling) shows.
  double height = 0;
  for (auto& b : w.bodies) height += b->getWorldTransform().getOrigin().y();
  std::sort(ms.begin(), ms.end());
  std::printf(
      "bullet_step_bench: %d steps of %zu bodies among %zu static blocks: %.3f ms a step (median %.3f), "
      "mean height %.2f m\n",
      steps, w.bodies.size(), w.statics.size(), total / steps, ms[ms.size() / 2],
      height / static_cast<double>(w.bodies.size()));
  return 0;
}
