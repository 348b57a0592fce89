// What drives the car's and the robot's sounds: the gearbox behind the engine note, the collision
// thump and the footsteps.
#include <gtest/gtest.h>

#include <cmath>

#include "game/avatar/footsteps.h"
#include "game/avatar/vehicle.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace pm::test {
namespace {

TEST(VehicleSoundTest, AcceleratingRevsUpDropsAtEachGearChangeAndStaysInRange) {
  Gearbox box;
  box.step(0, 0);
  EXPECT_EQ(box.rpm, Gearbox::kIdle) << "standing, coasting: idle";
  box.step(0, 1);
  EXPECT_GT(box.rpm, Gearbox::kIdle + 1500) << "standing, full throttle: revving against the clutch";

  // The wheels speed up steadily from standstill to about 200 km/h.
  int drops = 0;
  float last = box.rpm;
  for (float wheel = 0; wheel <= 1800; wheel += 5) {
    box.step(wheel, 1);
    EXPECT_GE(box.rpm, Gearbox::kIdle);
    EXPECT_LE(box.rpm, Gearbox::kMax);
    // The wheel speed rises by only 5 per step at constant throttle, so a fall of more than 800
    // between neighbouring steps is taken as a gear change. Four falls lead from gear 0 to gear 4.
    if (box.rpm < last - 800) ++drops;
    last = box.rpm;
  }
  EXPECT_EQ(drops, 4) << "four changes up through five gears";
  EXPECT_EQ(box.gear, 4);

  // One call has to shift from gear 4 to gear 0, so step() cannot be limited to one gear at a time
  // on the way down.
  box.step(100, 0);  // braked to a crawl: back down the gears
  EXPECT_EQ(box.gear, 0);
  // NaN is unequal to everything, itself included, so this check also fails if the bad input leaks
  // into rpm.
  box.step(std::nanf(""), std::nanf(""));
  EXPECT_EQ(box.rpm, Gearbox::kIdle) << "nonsense input idles";
}

TEST(VehicleSoundTest, ACrashPicksItsWeightAndLevelByTheImpactAtMostTwiceASecond) {
  Engine engine;
  GameObject& car = engine.createObject("Car");
  AudioSource& body = car.addComponent<AudioSource>();
  Vehicle& vehicle = car.addComponent<Vehicle>();
  vehicle.bodySound = body.self<AudioSource>();
  vehicle.crashes = {AudioClip::create("CrashLight", 0.5), AudioClip::create("CrashMedium", 0.8),
                     AudioClip::create("CrashHeavy", 1.4)};
  const struct {
    float speed;
    const char* clip;  // null: no sound
  } cases[] = {{0.5f, nullptr}, {4, "CrashLight"}, {12, "CrashMedium"}, {45, "CrashHeavy"}};
  float last = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // Longer than the half second kept between crash sounds, so each case is judged by its speed
    // alone. With a shorter step the later cases would be dropped as scrapes.
    engine.runFrame(0.6);  // past the gap since the last crash
    const size_t before = body.oneShots().size();
    vehicle.OnCollisionEnter(Collision{{}, {}, {}, {c.speed, 0, 0}});
    if (!c.clip) {
      EXPECT_EQ(body.oneShots().size(), before) << "a touch at walking pace makes no sound";
      continue;
    }
    ASSERT_EQ(body.oneShots().size(), before + 1);
    EXPECT_EQ(body.oneShots().back().clip->name, c.clip);
    // last starts at 0 and the silent case leaves it alone, so the volumes must rise strictly from
    // clip to clip, ending at exactly 1 for an impact of 45.
    EXPECT_GT(body.oneShots().back().volume, last) << "louder with the impact";
    last = body.oneShots().back().volume;
  }
  EXPECT_EQ(last, 1.0f);

  const size_t crashes = body.oneShots().size();
  engine.runFrame(0.2);
  // An impact of 30 lies between the medium and heavy cases and would sound on its own; only the
  // time since the last crash silences it.
  vehicle.OnCollisionEnter(Collision{{}, {}, {}, {30, 0, 0}});
  EXPECT_EQ(body.oneShots().size(), crashes) << "0.2 s after the last crash: a scrape, not a new crash";
}

TEST(VehicleSoundTest, FootstepsKeepTimeWithTheWalkAndStopInTheAir) {
  Engine engine;
  GameObject& robot = engine.createObject("Robot");
  Rigidbody& rb = robot.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  robot.addComponent<CapsuleCollider>();
  AudioSource& feet = robot.addComponent<AudioSource>();
  Footsteps& steps = robot.addComponent<Footsteps>();
  steps.feet = feet.self<AudioSource>();
  steps.step = AudioClip::create("RobotFootstep", 0.25);
  auto stepsIn = [&](Vec3 velocity, double seconds) {
    size_t before = feet.played().size();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // Set again before every frame so that nothing in the physics step can slow the robot, which
      // keeps the distance covered at speed times time.
      rb.setVelocity(velocity);
      engine.runFrame(1.0 / 60);
    }
    return feet.played().size() - before;
  };
  EXPECT_EQ(stepsIn({0, 0, 0}, 1), 0u) << "standing";
  // 2 s at 6 m/s is 12 m, or six strides of 2 m; at 3 m/s it is 6 m and three strides. One step
  // either way is allowed because a run may begin or end in mid-stride.
  EXPECT_NEAR(static_cast<double>(stepsIn({0, 0, 6}, 2)), 6.0, 1.0) << "6 m/s with 2 m strides";
  EXPECT_NEAR(static_cast<double>(stepsIn({3, 0, 0}, 2)), 3.0, 1.0) << "half the speed, half the steps";
  // The forward speed of 6 is the same as in the walking run, so only the upward 5 can stop the
  // steps.
  EXPECT_EQ(stepsIn({0, 5, 6}, 1), 0u) << "in the air";
}

}  // namespace
}  // namespace pm::test
