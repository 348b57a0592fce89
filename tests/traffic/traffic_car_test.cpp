/*
 * Checks traffic cars on driving, braking, freezing, lights and sounds, using small paths built
 * for each test. Driving tests let the physics run and watch the car's public fields, whereas the
 * rule tests hand trigger and collision events straight to the car, so a reaction can be checked
 * without arranging a real contact. The zone's centre and radius are statics of S_TrafficManager,
 * which a manager object fills in when frames run. Timed tests advance the engine clock to a
 * chosen moment between two expected changes and look at the state there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "traffic/s_traffic_car_controller.h"
#include "traffic_fixture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

// Builds the path and the car together and counts the sounds a car has played. A test may make
// several cars, as each call lays out its own path.
class TrafficCarTest : public TrafficTest {
 protected:
  // A car at the loop's start corner facing along the first side, heading for `startIndex`.
  S_Traffic_CarController& car(const std::vector<Vec3>& loop, int startIndex,
                               std::vector<std::string> tags = {}) {
    // The car is created inside the build callback, so its address is carried out through this
    // pointer and is valid to use once build has run it.
    S_Traffic_CarController* made = nullptr;
    engine.build([&] {
      GameObject& path = layOutPath(engine, "Loop", loop);
      TrafficCarSetup s;
      // The node before the target, wrapping round: target 1 starts from node 0, and target 0 of a
      // four-node loop starts from (0 + 4 - 1) % 4 = 3.
      const Vec3 from = loop[(startIndex + loop.size() - 1) % loop.size()];
      const Vec3 to = loop[static_cast<size_t>(startIndex)];
      s.position = from + Vec3{0, s.body.rideHeight(), 0};
      s.rotation = Quat::lookRotation(to - from);
      s.path = path.ref();
      s.startNode = path.child(startIndex);
      s.sensorTags = std::move(tags);
      made = &buildTrafficCar(engine, s);
    });
    return *made;
  }
  // Counts over the car's whole life, so a later check expects the running total, not the plays
  // since the last check.
  int played(const S_Traffic_CarController& c, const std::string& clip) {
    const auto& all = c.getComponent<AudioSource>()->played();
    return static_cast<int>(std::count(all.begin(), all.end(), clip));
  }
};

// The node list grows when the target changes, so nine entries are the starting target plus eight
// changes, two laps of four corners. Speed, steering and motor are sampled along the way because
// their extremes occur between corners.
TEST_F(TrafficCarTest, DrivesASquareLoopPassingEveryNodeInOrder) {
  ground();
  manager({}, 500);
  const std::vector<Vec3> loop = squareLoop({0, 0.5f, 0}, 40);
  S_Traffic_CarController& c = car(loop, 1);
  EXPECT_TRUE(c.gameObject().compareTag("traffic"));

  std::vector<int> visited{c.currentNode};
  float topSpeed = 0, widestSteer = 0;
  int motorOffAbove30 = 0;
  // Two laps of 160 units at up to 30 km/h take well under a minute.
  stepUntil(
      [&] {
        if (c.currentNode != visited.back()) visited.push_back(c.currentNode);
        topSpeed = std::max(topSpeed, c.currSpeed);
        widestSteer = std::max(widestSteer, std::fabs(c.FL_Wheel->steerAngle));
        if (c.currSpeed >= 30 && c.FL_Wheel->motorTorque == 0) ++motorOffAbove30;
        return visited.size() >= 9;
      },
      60 * 50);
  // The outcome of stepUntil is not checked itself; a car that gets stuck shows up here as a list
  // that is too short.
  EXPECT_THAT(visited, ElementsAre(1, 2, 3, 0, 1, 2, 3, 0, 1));
  EXPECT_GT(topSpeed, 29.0f) << "accelerates up to the limit";
  EXPECT_LT(topSpeed, 36.0f) << "and no further under its own power";
  EXPECT_GT(motorOffAbove30, 0);
  EXPECT_LE(widestSteer, 45.0f);
  EXPECT_GT(widestSteer, 20.0f) << "the corners need a good lock";
  EXPECT_EQ(sceneErrors(), 0);
}

// A straight path keeps the steering near zero, so the wheel's spin and the body's motion should
// agree.
TEST_F(TrafficCarTest, SpeedReadsTheFrontWheelsSpinInKilometresPerHour) {
  ground();
  manager({}, 500);
  S_Traffic_CarController& c = car({{0, 0.5f, 0}, {0, 0.5f, 200}}, 1);
  // Straight on, long enough to be rolling freely.
  steps(100);
  // Metres per second to km/h: 10 m/s is 36 km/h. The minimum of 10 km/h below makes sure the car
  // is really rolling before the 5% comparison.
  const float bodyKmh = c.rig->velocity().length() * 3.6f;
  EXPECT_GT(bodyKmh, 10.0f);
  EXPECT_NEAR(c.currSpeed, bodyKmh, 0.05f * bodyKmh);
  EXPECT_EQ(c.FL_Wheel->motorTorque, 50.0f);
  EXPECT_EQ(c.FR_Wheel->motorTorque, 50.0f);
  EXPECT_EQ(c.BL_Wheel->motorTorque, 0.0f) << "rear wheels are not driven";
  EXPECT_NEAR(c.FL_Wheel->steerAngle, 0.0f, 1.0f);
}

// The wheel models only show: a car out of sight keeps their turn, and takes up the wheels' own
// as soon as it is in view.
TEST_F(TrafficCarTest, OnlyCarsInViewTurnTheirWheelModels) {
  ground();
  manager({}, 500);
  GameObject& eye = engine.createObject("Eye");
  eye.setPosition({0, 2, -40});
  eye.addComponent<Camera>().main = true;  // looking along +z
  S_Traffic_CarController& seen = car({{0, 0.5f, 0}, {0, 0.5f, 200}}, 1);
  S_Traffic_CarController& unseen = car({{3, 0.5f, -80}, {3, 0.5f, -280}}, 1);  // behind the eye
  step();
  // A quaternion and its negative are the same rotation, hence the absolute value. The threshold
  // accepts a difference of about 1.6 degrees.
  auto same = [](Quat a, Quat b) {
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.9999f;
  };
  auto wheelTurn = [](const S_Traffic_CarController& c) {
    Vec3 hub;
    Quat q;
    c.FL_Wheel->getWorldPose(hub, q);
    return q;
  };
  // Taken after one step, as the reference for both cars: the seen one must leave it and the
  // unseen one must still match it.
  const Quat seenAtStart = seen.wheel_FL->rotation(), unseenAtStart = unseen.wheel_FL->rotation();
  steps(100);
  // Both cars must be moving, or an unturned wheel model would prove nothing about visibility.
  ASSERT_GT(seen.currSpeed, 5.0f);
  ASSERT_GT(unseen.currSpeed, 5.0f);
  EXPECT_FALSE(same(seen.wheel_FL->rotation(), seenAtStart));
  EXPECT_TRUE(same(seen.wheel_FL->rotation(), wheelTurn(seen)));
  EXPECT_TRUE(same(unseen.wheel_FL->rotation(), unseenAtStart));

  // Turning the eye half round brings the car behind it into view, and a single step must be
  // enough for its models to catch up.
  eye.setRotation(Quat::euler(0, 180, 0));
  step();
  EXPECT_TRUE(same(unseen.wheel_FL->rotation(), wheelTurn(unseen)));
  EXPECT_TRUE(same(unseen.wheel_BR->rotation(), unseen.B_wheelRotation));
}

// Follows one stop from start to finish: the sensor finds the obstacle, the car brakes, freezes
// once slow, holds its place, and is let go when the obstacle vanishes.
TEST_F(TrafficCarTest, BrakesAndFreezesForWhatItsSensorHoldsAndIsReleasedInTheSameStep) {
  ground();
  manager({}, 500);
  S_Traffic_CarController& c = car({{0, 0.5f, 0}, {0, 0.5f, 100}}, 1, {"Player"});
  GameObject& obstacle = engine.createObject("Obstacle");
  obstacle.setTag("Player");
  obstacle.setPosition({0, 1, 16});
  // One unit deep and centred on z = 16, so its near face is at 15.5.
  obstacle.addComponent<BoxCollider>().setSize({3, 2, 1});

  ASSERT_TRUE(stepUntil([&] { return c.isBreaking; }, 300));
  EXPECT_EQ(played(c, "TrafficHorn"), 1);
  EXPECT_TRUE(c.headLights->activeSelf()) << "the headlight flash starts with the horn";
  EXPECT_EQ(c.FL_Wheel->brakeTorque, 150.0f);
  EXPECT_EQ(c.FR_Wheel->brakeTorque, 150.0f);
  EXPECT_EQ(c.BL_Wheel->brakeTorque, 0.0f) << "the back wheels never brake";

  ASSERT_TRUE(stepUntil([&] { return c.rig->isKinematic(); }, 300));
  EXPECT_LT(c.currSpeed, 2.0f);
  EXPECT_EQ(c.FL_Wheel->motorTorque, 50.0f) << "inside the zone the motor stays on while held";
  const Vec3 heldAt = c.gameObject().position();
  steps(100);
  EXPECT_TRUE(c.rig->isKinematic());
  EXPECT_TRUE(c.isBreaking);
  // Exact equality is intended: a kinematic body is not moved by forces, so even slight creeping
  // would be a failure.
  EXPECT_EQ(c.gameObject().position(), heldAt);
  // Allows 2 units from the car's centre to its nose, so the centre must be held before z = 13.5.
  EXPECT_LT(heldAt.z + 2, obstacle.position().z - 0.5f) << "it stopped short of the obstacle";

  obstacle.setActive(false);
  step();  // the sensor reports the exit at the end of this step
  ASSERT_FALSE(c.isBreaking);
  EXPECT_TRUE(c.rig->isKinematic());
  step();
  EXPECT_FALSE(c.rig->isKinematic()) << "released in the first step after the exit";
  steps(100);
  EXPECT_GT(c.gameObject().position().z, heldAt.z + 1) << "and drives on";
  EXPECT_EQ(sceneErrors(), 0);
}

// The zone edge: a car exactly `radius` from the centre is inside.
struct ZoneCase {
  float distance;
  bool inside;
};

// Nine digits are needed to tell the cases apart: the float just above 25 prints as 25.0000019,
// which the default precision would show as 25.
void PrintTo(const ZoneCase& c, std::ostream* os) {
  *os << "at " << std::setprecision(9) << c.distance;
}

class TrafficZoneEdge : public TrafficCarTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(TrafficZoneEdge, CountsTheRadiusAsInside) {
  // No gravity and nothing to stand on: the car stays exactly where it is put.
  world().setGravity({});
  const ZoneCase& z = GetParam();
  S_Traffic_CarController& c = car({{0, 0, 0}, {0, 0, 50}}, 1);
  // Undoes the ride height added by car(). With that height left in, a centre 25 away sideways
  // would be slightly more than 25 from the car, and the edge case would fall outside.
  c.gameObject().setPosition({});
  manager({z.distance, 0, 0}, 25);
  step();
  EXPECT_EQ(c.inRadius, z.inside);
  EXPECT_EQ(c.FL_Wheel->brakeTorque, z.inside ? 0.0f : 150.0f);
  EXPECT_EQ(c.rig->isKinematic(), !z.inside) << "standing still outside it freezes";
}

// The two middle cases are neighbouring floats, so they pin the comparison to "radius or less"
// with no tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, TrafficZoneEdge,
                         ::testing::Values(ZoneCase{24.5f, true}, ZoneCase{25.0f, true},
                                           ZoneCase{std::nextafter(25.0f, 30.0f), false},
                                           ZoneCase{40.0f, false}));

// Moving the manager and changing its radius before the same frame separates the two rules: the
// centre follows, the radius stays at 30.
TEST_F(TrafficCarTest, ZoneFollowsTheManagerButTakesItsRadiusOnlyAtStart) {
  S_TrafficManager& m = manager({10, 0, 0}, 30);
  EXPECT_EQ(S_TrafficManager::radius, 100.0f) << "nothing changes before the manager's first frame";
  engine.runFrame();
  EXPECT_EQ(S_TrafficManager::center, (Vec3{10, 0, 0}));
  EXPECT_EQ(S_TrafficManager::radius, 30.0f);
  m.gameObject().setPosition({-5, 2, 7});
  m.traffic_Radius = 60;
  engine.runFrame();
  EXPECT_EQ(S_TrafficManager::center, (Vec3{-5, 2, 7}));
  EXPECT_EQ(S_TrafficManager::radius, 30.0f);

  // By now the static radius is 30 and the manager's field is 60, so the sphere's size reveals
  // which of them is drawn.
  m.OnDrawGizmos();
  const auto& spheres = engine.extension<DebugDraw>().spheres();
  ASSERT_EQ(spheres.size(), 2u);
  EXPECT_EQ(spheres[0].radius, 60.0f) << "the scene view shows the manager's own radius";
  EXPECT_TRUE(spheres[0].wire);
  EXPECT_FALSE(spheres[1].wire);
}

// The zone lies 1000 units away with a radius of 10. Brake and motor are both on while the car is
// frozen there, and its target node must not advance.
TEST_F(TrafficCarTest, ParkedOutsideTheZoneKeepsItsMotorOnUnlessTheSensorHoldsSomething) {
  ground();
  manager({0, 0, -1000}, 10);
  S_Traffic_CarController& c = car({{0, 0.5f, 0}, {0, 0.5f, 100}}, 1, {"Player"});
  const int startNode = c.currentNode;
  steps(30);
  EXPECT_FALSE(c.inRadius);
  EXPECT_TRUE(c.rig->isKinematic());
  EXPECT_EQ(c.FL_Wheel->brakeTorque, 150.0f);
  EXPECT_EQ(c.FL_Wheel->motorTorque, 50.0f);
  EXPECT_EQ(c.currentNode, startNode);

  GameObject& player = engine.createObject("Player");
  player.setTag("Player");
  // The player has no collider, so the contact is delivered by hand. Outside the zone a held
  // sensor cuts the motor, unlike inside it, where torque stays at 50.
  engine.deliverTrigger(c.gameObject(), TriggerPhase::Stay, Contact{player.ref(), {}, {}});
  step();
  EXPECT_EQ(c.FL_Wheel->motorTorque, 0.0f);
}

// ---- sensor and bump rules, by the other object's tag

struct TagCase {
  const char* tag;
  bool brakes;  // on trigger stay
  bool sounds;  // horn on entry, alarm on a bump
};

void PrintTo(const TagCase& c, std::ostream* os) {
  *os << c.tag;
}

class TrafficSensorTags : public TrafficCarTest, public ::testing::WithParamInterface<TagCase> {};

// No step is run between the events, so the car has to react inside its handlers. Braking and
// sounding are checked separately because a tag may cause one without the other.
TEST_P(TrafficSensorTags, DecideBrakingHornAndAlarm) {
  const TagCase& t = GetParam();
  engine.registerTag("Traffic");
  engine.registerTag("Roads");
  // "Roads" is the one tag under test that is left out of this list, which is why it does not
  // brake the car. Tags are case-sensitive, so both spellings of traffic are listed.
  S_Traffic_CarController& c = car({{0, 0, 0}, {0, 0, 50}}, 1, {"Player", "traffic", "Traffic", "Untagged"});
  GameObject& other = engine.createObject("Other");
  other.setTag(t.tag);
  GameObject& self = c.gameObject();

  engine.deliverTrigger(self, TriggerPhase::Enter, Contact{other.ref(), {}, {}});
  EXPECT_EQ(played(c, "TrafficHorn"), t.sounds ? 1 : 0);
  EXPECT_EQ(c.headLights->activeSelf(), t.sounds) << "the headlights flash with the horn";
  engine.deliverTrigger(self, TriggerPhase::Stay, Contact{other.ref(), {}, {}});
  EXPECT_EQ(c.isBreaking, t.brakes);

  engine.deliverCollision(self, Collision{other.ref(), {}, {}, {0, 0, 5}});
  EXPECT_EQ(played(c, "HitAlarm"), t.sounds ? 1 : 0);
  EXPECT_EQ(c.isLight, t.sounds);
  EXPECT_EQ(c.breakLights->activeSelf(), t.sounds);
  EXPECT_EQ(sceneErrors(), 0);
}

// Other traffic is braked for silently, although it is on the sensor list just like the tags that
// sound the horn.
INSTANTIATE_TEST_SUITE_P(Tags, TrafficSensorTags,
                         ::testing::Values(TagCase{"Player", true, true}, TagCase{"traffic", true, false},
                                           TagCase{"Traffic", true, false}, TagCase{"Untagged", true, true},
                                           TagCase{"Roads", false, false}));

// A bump only flashes the brake lights; a hard hit (from anything) also jolts the car, frozen or
// not, and blinks its hazards for 3 s.
TEST_F(TrafficCarTest, AHardHitJoltsTheCarAndBlinksItsHazards) {
  struct Case {
    const char* name;
    float speed;
    bool hard;
  };
  // Each case gets a new car and player, so lights and timers from the bump cannot leak into the
  // hard hit.
  for (const Case& k : {Case{"a bump", 3, false}, Case{"a hard hit", 12, true}}) {
    SCOPED_TRACE(k.name);
    S_Traffic_CarController& c = car({{0, 0, 0}, {0, 0, 50}}, 1, {"Player"});
    GameObject& player = engine.createObject("Player");
    player.setTag("Player");
    // Held in the sensor: stopped and frozen.
    engine.deliverTrigger(c.gameObject(), TriggerPhase::Stay, Contact{player.ref(), {}, {}});
    runUntil(engine.time() + 1.0);
    ASSERT_TRUE(c.rig->isKinematic());
    const Vec3 before = c.gameObject().position();
    engine.deliverCollision(c.gameObject(), Collision{player.ref(), {}, {}, {0, 0, -k.speed}});
    // Early enough to catch the hazards in their first lit phase; hazardsOn() tells whether the
    // blinking is running at all.
    runUntil(engine.time() + 0.15);
    EXPECT_EQ(c.hazardLights->activeSelf(), k.hard);
    EXPECT_EQ(c.hazardsOn(), k.hard);
    runUntil(engine.time() + 0.35);
    const float moved = distance(c.gameObject().position(), before);
    if (k.hard) {
      EXPECT_GT(moved, 0.3f) << "pushed along by the blow";
    } else {
      EXPECT_LT(moved, 0.05f);
    }
    // 0.15 + 0.35 + 2.6 puts this 3.1 s after the hit, just past the 3 s of blinking.
    runUntil(engine.time() + 2.6);
    EXPECT_FALSE(c.hazardsOn());
    EXPECT_FALSE(c.hazardLights->activeSelf());
    EXPECT_TRUE(c.rig->isKinematic()) << "frozen again once the jolt is over";
    engine.destroy(c.gameObject().ref());
    engine.destroy(player.ref());
    runUntil(engine.time() + 0.1);
  }
}

// The brake is a flag, not a count of what is inside: an exit clears it whoever left, and the next
// stay from a listed object sets it again.
TEST_F(TrafficCarTest, AnyObjectLeavingTheSensorClearsTheBrakeUntilTheNextStay) {
  S_Traffic_CarController& c = car({{0, 0, 0}, {0, 0, 50}}, 1, {"Player"});
  GameObject& listed = engine.createObject("Listed");
  listed.setTag("Player");
  GameObject& other = engine.createObject("Other");
  engine.deliverTrigger(c.gameObject(), TriggerPhase::Stay, Contact{listed.ref(), {}, {}});
  ASSERT_TRUE(c.isBreaking);
  engine.deliverTrigger(c.gameObject(), TriggerPhase::Exit, Contact{other.ref(), {}, {}});
  EXPECT_FALSE(c.isBreaking) << "an unlisted object left, the listed one is still inside";
  engine.deliverTrigger(c.gameObject(), TriggerPhase::Stay, Contact{listed.ref(), {}, {}});
  EXPECT_TRUE(c.isBreaking);
}

TEST_F(TrafficCarTest, FlashesInTheFixedPatternAndAHornFlashEndingEarlyAllowsTheNextAlarm) {
  S_Traffic_CarController& c = car({{0, 0, 0}, {0, 0, 50}}, 1, {"Player"});
  // There is no ground in this test, so without gravity the car stays put while the clock runs.
  world().setGravity({});
  GameObject& player = engine.createObject("Player");
  player.setTag("Player");
  GameObject& self = c.gameObject();
  // A speed of 3 counts as a bump, not a hard hit, so the hazards stay out of this test.
  auto bump = [&] { engine.deliverCollision(self, Collision{player.ref(), {}, {}, {0, 0, 3}}); };

  engine.deliverTrigger(self, TriggerPhase::Enter, Contact{player.ref(), {}, {}});  // horn flash, t = 0
  // Samples half-way through each step of the pattern: on 0.4, off 0.2, on 0.2, off 0.2, on 0.2,
  // off 0.2, on 0.4, then off.
  std::vector<bool> pattern;
  // These are absolute times, counted from the horn at 0. For example, 0.5 falls in the dark
  // stretch from 0.4 to 0.6, and 1.6 in the last lit one from 1.4 to 1.8.
  for (double t : {0.2, 0.5, 0.7, 0.9, 1.1, 1.3, 1.6, 1.9}) {
    runUntil(t);
    pattern.push_back(c.headLights->activeSelf());
  }
  EXPECT_THAT(pattern, ElementsAre(true, false, true, false, true, false, true, false));

  runUntil(2.0);
  bump();  // alarm; its flash would end at 6.8
  EXPECT_TRUE(c.isLight);
  runUntil(3.0);
  bump();
  EXPECT_EQ(played(c, "HitAlarm"), 1) << "no second alarm while the bump flash runs";
  // A flash lasts 4.8 s, so the horn's ends at 4.8 and the first bump's at 2.0 + 4.8 = 6.8.
  // Looking at 4.7 and 4.9 shows that the earlier ending clears the flag they share.
  runUntil(4.7);
  EXPECT_TRUE(c.isLight);
  runUntil(4.9);
  EXPECT_FALSE(c.isLight) << "the horn flash ended at 4.8 s and cleared it";
  // The first bump's flash has not reached its own end, yet the alarm sounds again because the
  // cleared flag is what permits it.
  bump();
  EXPECT_EQ(played(c, "HitAlarm"), 2);
  EXPECT_EQ(sceneErrors(), 0);
}

}  // namespace
}  // namespace pm::test
