#include "platform/scenario/scenario_contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <tuple>

#include "platform/physics/physics_fixture.h"
#include "platform/scenario/scenario_runner.h"

namespace pm::test {
namespace {

// Who heard what, from whom, through which collider: what scenario contacts must share with real ones.
using Heard = std::tuple<std::string, std::string, std::string, uint64_t>;

std::vector<Heard> heard(const std::vector<ContactNote>& notes) {
  std::vector<Heard> out;
  for (const ContactNote& n : notes) {
    Id c = n.collider.id();
    out.emplace_back(n.kind, n.receiver, n.other, (uint64_t{c.index} << 32) | c.generation);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class PhysicsScenarioContacts : public PhysicsTest {
 protected:
  void SetUp() override {
    world().setGravity({0, 0, 0});
    routeScenarioContacts(runner);
    // A car whose sensor sits on a child, a zone, and a wall.
    GameObject& car = engine.createObject("Car");
    car.setPosition({-3, 0, 0});
    car.addComponent<ContactLog>(notes);
    body(car);
    sphere("Sensor", {-3, 0, 0}, 0.5f, true, car.ref());
    box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    box("Wall", {0, 0, 6}, {1, 1, 1});
  }
  int run(const std::string& text) { return runner.runText(text, "contacts.scn"); }

  std::ostringstream out, err;
  ScenarioRunner runner{engine, out, err};
};

TEST_F(PhysicsScenarioContacts, TriggerCommandsReachTheSameReceiversAsRealContacts) {
  // The real thing: the car drives its sensor into the zone.
  engine.find("Car")->getComponent<Rigidbody>()->setVelocity({5, 0, 0});
  ASSERT_TRUE(stepUntil([&] { return count("Zone", "enter") > 0; }, 100));
  engine.find("Car")->getComponent<Rigidbody>()->setVelocity({});
  auto real = heard(notesOf("Zone", "enter"));
  for (const char* who : {"Sensor", "Car"}) {
    for (const Heard& h : heard(notesOf(who, "enter"))) real.push_back(h);
  }
  std::sort(real.begin(), real.end());

  notes.clear();
  ASSERT_EQ(run("trigger Sensor Zone\n"), 0) << err.str();
  auto scripted = heard(notes);
  std::sort(scripted.begin(), scripted.end());
  EXPECT_EQ(scripted, real);
  EXPECT_EQ(scripted.size(), 3u);  // the sensor, its car and the zone

  notes.clear();
  ASSERT_EQ(run("stay Sensor Zone\nexit Sensor Zone\n"), 0) << err.str();
  EXPECT_EQ(count("Car", "stay"), 1);
  EXPECT_EQ(count("Car", "exit"), 1);
  EXPECT_EQ(count("Zone", "exit"), 1);
}

TEST_F(PhysicsScenarioContacts, CollideCarriesTheSpeedBothWays) {
  ASSERT_EQ(run("collide Sensor Wall 4\n"), 0) << err.str();
  auto car = notesOf("Car", "collide");
  auto wall = notesOf("Wall", "collide");
  ASSERT_EQ(car.size(), 1u);
  ASSERT_EQ(wall.size(), 1u);
  EXPECT_EQ(car[0].other, "Wall");
  EXPECT_EQ(wall[0].other, "Sensor");
  EXPECT_TRUE(wall[0].collider == engine.find("Sensor")->getComponent<SphereCollider>());
  EXPECT_NEAR(car[0].relativeVelocity.length(), 4, 1e-4);
  // Sensor to wall points along +x and +z; the car's velocity against the wall points there.
  EXPECT_GT(car[0].relativeVelocity.z, 0);
  EXPECT_FLOAT_EQ(wall[0].relativeVelocity.z, -car[0].relativeVelocity.z);
}

}  // namespace
}  // namespace pm::test
