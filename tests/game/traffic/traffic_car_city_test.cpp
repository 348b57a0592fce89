// Traffic cars among other traffic and in the city: stopping within the sensor, queuing, nodes
// left behind, the flash by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/traffic/s_traffic_car_controller.h"
#include "platform/physics/collider.h"
#include "traffic_fixture.h"

namespace pm::test {
namespace {

class TrafficCity : public TrafficTest {
 protected:
  TrafficCity() {
    ground(1000);
    manager({}, 2000);
  }
  S_Traffic_CarController& car(const std::vector<Vec3>& loop, int startIndex, Vec3 at, Vec3 heading,
                               std::vector<std::string> tags = {}, float maxSpeed = 30) {
    S_Traffic_CarController* made = nullptr;
    engine.build([&] {
      GameObject& path = layOutPath(engine, "Loop", loop);
      TrafficCarSetup s;
      s.position = at + Vec3{0, s.body.rideHeight(), 0};
      s.rotation = Quat::lookRotation(heading);
      s.path = path.ref();
      s.startNode = path.child(startIndex);
      s.sensorTags = std::move(tags);
      s.maxSpeed = maxSpeed;
      made = &buildTrafficCar(engine, s);
    });
    return *made;
  }
};

// From its top speed a car stops short of what its sensor sees, whatever that speed.
class TrafficStopping : public TrafficCity, public ::testing::WithParamInterface<float> {};

TEST_P(TrafficStopping, StopsShortOfAParkedCarFromTopSpeed) {
  const float top = GetParam();
  S_Traffic_CarController& c = car({{0, 0.5f, 0}, {0, 0.5f, 400}}, 1, {}, {0, 0, 1}, {"Player"}, top);
  GameObject& parked = engine.createObject("PlayerCar");
  parked.setTag("Player");
  parked.setPosition({0, 0.8f, 120});
  parked.addComponent<BoxCollider>().setSize({1.8f, 1.2f, 4});
  float fastest = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        fastest = std::max(fastest, c.currSpeed);
        return c.getComponent<Rigidbody>()->isKinematic();
      },
      3000));
  EXPECT_GT(fastest, top * 0.9f) << "it reached its top speed before it saw the car";
  EXPECT_FALSE(c.isLight) << "it bumped into the parked car";
  const float gap = (parked.position().z - 2) - (c.gameObject().position().z + 2);
  EXPECT_GT(gap, 0.2f);
  EXPECT_EQ(sceneErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(TopSpeeds, TrafficStopping, ::testing::Values(20.0f, 30.0f), [](const auto& info) {
  return std::to_string(static_cast<int>(info.param)) + "kmh";
});

TEST_F(TrafficCity, ACarParkedPastItsNodeHeadsOnRoundItsLoop) {
  // Parked 3 units past node 1 of a square loop, facing straight on away from it: the node lies
  // dead astern, and steering towards it alone would not turn the car at all.
  const std::vector<Vec3> loop = squareLoop({0, 0.5f, 0}, 60);
  S_Traffic_CarController& c = car(loop, 1, {63, 0, 0}, {1, 0, 0});
  float farthest = 0;
  for (int i = 0; i < 50 * 30; ++i) {
    step();
    const Vec3 p = c.gameObject().position();
    // Beyond the square's sides is off the loop.
    farthest = std::max({farthest, p.x - 60, -p.x, p.z - 60, -p.z});
  }
  EXPECT_LT(farthest, 8.0f) << "it drove off its loop";
  EXPECT_EQ(sceneErrors(), 0);
}

// What another traffic car in the sensor does: the car's sensor tags include "traffic".
struct QueueCase {
  const char* name;
  Vec3 theirHeading;
  bool inTheirSensor;  // the contact is this car's body inside the other car's sensor
  bool holds;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficQueue : public TrafficCity, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(TrafficQueue, HoldsForTrafficAheadOnly) {
  const QueueCase& q = GetParam();
  S_Traffic_CarController& c = car({{0, 0.5f, 0}, {0, 0.5f, 400}}, 1, {}, {0, 0, 1}, {"traffic"});
  S_Traffic_CarController& other =
      car({{10, 0.5f, 0}, {10, 0.5f, 400}}, 1, {0, 0, 8}, q.theirHeading, {"traffic"});
  Ref<Component> sensor;
  for (const Ref<BoxCollider>& collider : other.gameObject().getComponents<BoxCollider>()) {
    if (collider->isTrigger() == q.inTheirSensor) sensor = collider->self<Component>();
  }
  engine.deliverTrigger(c.gameObject(), TriggerPhase::Stay, Contact{other.object(), sensor, {0, 1, 8}});
  EXPECT_EQ(c.isBreaking, q.holds);
  EXPECT_EQ(sceneErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrafficQueue,
    ::testing::Values(QueueCase{"ahead going our way", {0, 0, 1}, false, true},
                      QueueCase{"ahead turning across", {1, 0, 0}, false, true},
                      QueueCase{"coming the other way", {0, 0, -1}, false, false},
                      QueueCase{"we are in the sensor of the car behind", {0, 0, 1}, true, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST_F(TrafficCity, TwoCarsInOneLaneQueueAndDriveOn) {
  // The leader waits behind a parked car; the follower, faster, waits behind the leader without
  // touching it, and both drive on once the parked car is gone.
  const std::vector<Vec3> lane = {{0, 0.5f, 0}, {0, 0.5f, 400}};
  const std::vector<std::string> tags = {"Player", "traffic"};
  S_Traffic_CarController& leader = car(lane, 1, {0, 0, 20}, {0, 0, 1}, tags, 15);
  S_Traffic_CarController& follower = car(lane, 1, {0, 0, 0}, {0, 0, 1}, tags, 30);
  GameObject& parked = engine.createObject("PlayerCar");
  parked.setTag("Player");
  parked.setPosition({0, 0.8f, 90});
  parked.addComponent<BoxCollider>().setSize({1.8f, 1.2f, 4});
  ASSERT_TRUE(stepUntil(
      [&] {
        return leader.getComponent<Rigidbody>()->isKinematic() &&
               follower.getComponent<Rigidbody>()->isKinematic();
      },
      3000));
  EXPECT_FALSE(leader.isLight);
  EXPECT_FALSE(follower.isLight) << "the follower ran into the leader";
  EXPECT_LT(follower.gameObject().position().z + 2, leader.gameObject().position().z - 2);

  parked.setActive(false);
  const float leaderAt = leader.gameObject().position().z, followerAt = follower.gameObject().position().z;
  steps(50 * 6);
  EXPECT_GT(leader.gameObject().position().z, leaderAt + 10);
  EXPECT_GT(follower.gameObject().position().z, followerAt + 10);
  EXPECT_FALSE(follower.isLight);
  EXPECT_EQ(sceneErrors(), 0);
}

TEST_F(TrafficCity, FlashesAnObjectBelowItByName) {
  S_Traffic_CarController& c = car({{0, 0.5f, 0}, {0, 0.5f, 400}}, 1, {}, {0, 0, 1});
  const Value headLights[] = {std::string("HeadLights")};
  engine.call(c, "HeadLights", headLights);
  EXPECT_TRUE(c.headLights->activeSelf());
  runUntil(engine.time() + 0.5);
  EXPECT_FALSE(c.headLights->activeSelf()) << "the flash runs its pattern";

  const Value nothing[] = {std::string("NoSuchLights")};
  EXPECT_THROW(engine.call(c, "HeadLights", nothing), SceneError)
      << "an object that is not there is a scene error";
}

}  // namespace
}  // namespace pm::test
