// Traffic test scaffolding: an engine with the traffic module registered, flat ground, a zone
// manager, and stepping one physics step per frame so tests can count steps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/traffic/s_traffic_manager.h"
#include "game/traffic/traffic_prefabs.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "scenes/registry.h"

namespace pm::test {

class TrafficTest : public ::testing::Test {
 protected:
  TrafficTest() {
    resetGameClassState();
    registerGameContent(engine);
  }
  ~TrafficTest() override { resetGameClassState(); }

  PhysicsWorld& world() { return engine.extension<PhysicsWorld>(); }

  // A static, untagged slab whose top is y = 0.
  GameObject& ground(float size = 400) {
    GameObject& g = engine.createObject("Ground");
    g.setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({size, 1, size});
    return g;
  }

  S_TrafficManager& manager(Vec3 at, float radius) {
    GameObject& g = engine.createObject("TrafficManager");
    g.setPosition(at);
    auto& m = g.addComponent<S_TrafficManager>();
    m.traffic_Radius = radius;
    return m;
  }

  // A frame of exactly one fixed step.
  void step() { engine.runFrame(Engine::kFixedStep); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Steps until `done` holds; false if it did not within `maxSteps`.
  bool stepUntil(const std::function<bool()>& done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  // 0.01 s frames until game time reaches `t`.
  void runUntil(double t) {
    while (engine.time() < t - 1e-9) engine.runFrame(0.01);
  }

  int sceneErrors() const { return engine.errors().sceneErrorCount(); }

  Engine engine;
};

// Corners of a square loop of side `side` from `origin`: along +x, then +z, then -x, then -z.
inline std::vector<Vec3> squareLoop(Vec3 origin, float side) {
  return {origin, origin + Vec3{side, 0, 0}, origin + Vec3{side, 0, side}, origin + Vec3{0, 0, side}};
}

}  // namespace pm::test
