// The player's police car on an open plain, driven through its on-screen controls as a thumb
// would: how fast it goes, how it stops, turns and reverses, that it cannot get stuck, and that
// crashes are felt by how hard they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/crash_feel.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/vehicle_camera.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/camera_shake.h"
#include "platform/render/draw_list.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

// Each test gets a fresh engine with a flat road and the police car settled on it, presses the
// car's controls, steps frames at 60 a second and reads the result back from the controller, the
// rigid body or the crash component. A pressed control stays down until its matching Up call, so
// tests that run several cases release everything between them. Speeds from the controller are in
// km/h, those from the body in metres a second. Class-wide game state is reset before the scene is
// built and again afterwards, so nothing leaks between tests.
class Driving : public ::testing::Test {
 protected:
  Driving() {
    resetGameClassState();
    registerGameContent(engine);
    GameObject& ground = engine.createObject("Road");
    ground.setTag("Roads");
    // The box is 1 m thick, so a centre at -0.5 puts the road's surface at y = 0.
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({4000, 1, 4000});
    car = &gameplay::policeCar(engine, gameplay::Sounds{}, {0, 1.0f, 0});
    drive = car->getComponent<CarController>().get();
    controls = car->getComponent<MobileControls>().get();
    body = car->getComponent<Rigidbody>().get();
    seconds(1);  // settled on its wheels
  }
  ~Driving() override { resetGameClassState(); }

  void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so 2.0 / 60 gives two frames even if the product
    // lands just under 2.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
  // A wall across the way ahead, its near face `ahead` metres in front of the car's nose.
  GameObject& wallAhead(float ahead) {
    GameObject& wall = engine.createObject("Wall");
    wall.setTag("BulletCollide");
    // 2.2 m is taken as the distance from the car's centre to its nose, and 1 m is half the wall's
    // depth: for `ahead` = 6 the wall's centre is 9.2 m away and its near face 8.2 m.
    wall.setPosition(car->position() + car->forward() * (2.2f + ahead + 1) + Vec3{0, 1.5f, 0});
    wall.setRotation(car->rotation());
    wall.addComponent<BoxCollider>().setSize({30, 3, 2});
    return wall;
  }
  float forwardSpeed() const { return drive->speedKmh() / 3.6f; }

  Engine engine;
  GameObject* car = nullptr;
  CarController* drive = nullptr;
  MobileControls* controls = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(Driving, FullGasNearsTheTopSpeedWithoutPassingItAndTheBrakesStopItInAboutThreeSeconds) {
  GameObject& eye = engine.createObject("Carcam");
  eye.addComponent<Camera>().main = true;
  eye.addComponent<VehicleCamera>().target = car->ref();
  const float top = drive->topSpeedKmh;
  float fastest = 0;
  // Negative until the car first reaches 90% of its top speed, so the assertion below also catches
  // a car that never gets there.
  double toNinety = -1;
  controls->GasDown();
  for (int frame = 1; frame <= 20 * 60; ++frame) {
    engine.runFrame();
    fastest = std::max(fastest, drive->speedKmh());
    if (toNinety < 0 && drive->speedKmh() >= 0.9f * top) toNinety = frame / 60.0;
  }
  EXPECT_LE(fastest, top);
  ASSERT_GT(toNinety, 0) << "fastest " << fastest << " km/h";
  EXPECT_LT(toNinety, 12) << "a city car gets going";
  // The camera reaches out and widens at speed, but the car stays big on screen.
  float tallest = 0;
  // Takes the tallest single part of the car, not the car as a whole; the bound is 57.6 pixels of
  // 720.
  for (const DrawItem& item : buildDrawList(engine, 1280, 720).items) {
    if (item.path.find("Car/RobotCar") == 0) tallest = std::max(tallest, item.screen.h);
  }
  EXPECT_GT(tallest, 0.08f * 720);
  // Let go: drag and rolling resistance slow it, but it rolls on.
  controls->GasUp();
  const float before = drive->speedKmh();
  seconds(2);
  EXPECT_LT(drive->speedKmh(), before - 3);
  EXPECT_GT(drive->speedKmh(), before * 0.8f);

  controls->GasDown();
  seconds(8);
  controls->GasUp();
  controls->BrakeDown();
  int frames = 0;
  // Ends at 1 km/h because a brake held at rest goes on into reverse. The 10 s cap keeps a car
  // that won't stop from hanging the test, and then fails the 4 s bound.
  while (drive->speedKmh() > 1 && frames < 10 * 60) {
    engine.runFrame();
    ++frames;
  }
  EXPECT_GT(frames / 60.0, 2.0);
  EXPECT_LT(frames / 60.0, 4.0);
}

// Full lock held at a steady speed; the radius from the speed and the rate of turn.
TEST_F(Driving, AtACrawlTheCarTurnsInAFractionOfTheCircleItNeedsAtTopSpeed) {
  // Radius is speed over yaw rate: 10 m/s at 0.5 rad/s is 20 m. The first 10 s are left for speed
  // and turn to settle, then each frame overwrites the last, so the final reading counts. It stays
  // 0 if the car never turns.
  auto radiusAt = [&](float kmh) {
    InputState& in = engine.extension<InputState>();
    controls->RightDown();
    float radius = 0;
    for (int frame = 0; frame < 14 * 60; ++frame) {
      // The thumb on the gas holds the speed.
      in.setAxis("Vertical", std::clamp((kmh - drive->speedKmh()) * 0.5f, 0.0f, 1.0f));
      engine.runFrame();
      const float yawRate = std::abs(body->angularVelocity().y);
      if (frame > 10 * 60 && yawRate > 1e-3f) radius = body->velocity().length() / yawRate;
    }
    controls->RightUp();
    in.setAxis("Vertical", 0);
    return radius;
  };
  const float crawl = radiusAt(10);
  // Also rejects the 0 that stands for no turn measured.
  EXPECT_GT(crawl, 2);
  const float fast = radiusAt(drive->topSpeedKmh);
  EXPECT_LT(crawl, fast / 3) << "at 10 km/h " << crawl << " m, at top speed " << fast << " m";
  EXPECT_GT(car->up().y, 0.9f) << "full lock at speed does not roll it";
}

TEST_F(Driving, SteeringEasesToFullLockAndCentresItselfWhenLetGo) {
  controls->GasDown();
  seconds(2);
  controls->RightDown();
  seconds(2.0 / 60);  // one physics step or two
  EXPECT_GT(drive->steer(), 0);
  EXPECT_LT(drive->steer(), 0.2f) << "a tap does not throw the wheel over";
  seconds(0.5);
  // Exact equality: the wheel has to arrive at full lock within the half second, not just approach
  // it.
  EXPECT_FLOAT_EQ(drive->steer(), 1);
  controls->RightUp();
  seconds(0.25);
  EXPECT_FLOAT_EQ(drive->steer(), 0);
}

// The same flick of the wheel at 50 km/h, with and without the handbrake.
TEST_F(Driving, TheHandbrakeLetsTheBackSlideRoundATurn) {
  struct Turn {
    float degrees, slide;
  };
  auto flick = [&](bool handbrake) {
    // Pose and both velocities are put back so that the two runs differ only in the handbrake.
    car->setPosition({0, 1.0f, 0});
    car->setRotation(Quat{});
    body->setVelocity({});
    body->setAngularVelocity({});
    seconds(1);
    controls->GasDown();
    for (int frame = 0; frame < 10 * 60 && drive->speedKmh() < 50; ++frame) engine.runFrame();
    controls->GasUp();
    const Vec3 before = car->forward();
    controls->RightDown();
    if (handbrake) controls->HandbrakeDown();
    Turn t{0, 0};
    for (int frame = 0; frame < 48; ++frame) {
      engine.runFrame();
      // The part of the velocity along the car's right side is how fast it slips sideways; the
      // largest over 0.8 s is kept.
      t.slide = std::max(t.slide, std::abs(dot(body->velocity(), car->right())));
    }
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    t.degrees = std::acos(std::clamp(dot(before, car->forward()), -1.0f, 1.0f)) * 57.2958f;
    controls->RightUp();
    controls->HandbrakeUp();
    return t;
  };
  const Turn plain = flick(false);
  const Turn sliding = flick(true);
  EXPECT_GT(sliding.slide, plain.slide * 1.5f) << "the back steps out";
  EXPECT_GT(sliding.degrees, plain.degrees) << "and the car comes round further";
  EXPECT_GT(car->up().y, 0.9f);
}

TEST_F(Driving, HoldingTheBrakeAtRestBacksTheCarUpAndGasEndsIt) {
  const Vec3 start = car->position();
  controls->BrakeDown();
  seconds(2);
  EXPECT_TRUE(drive->reversing());
  EXPECT_LT(drive->speedKmh(), -5);
  // Displacement along the car's own forward axis, so negative means it really moved backwards.
  EXPECT_LT(dot(car->position() - start, car->forward()), -2);
  EXPECT_GE(drive->speedKmh(), -drive->reverseTopSpeedKmh);
  controls->BrakeUp();
  controls->GasDown();
  seconds(3);
  EXPECT_FALSE(drive->reversing());
  EXPECT_GT(drive->speedKmh(), 10);
}

// Nose-first into a wall, then only what a phone offers: the car is free within 5 s.
TEST_F(Driving, AWedgedCarIsFreeWithinFiveSecondsByTouchAlone) {
  struct Case {
    const char* name;
    std::function<void(MobileControls&)> press;
  };
  const Case cases[] = {
      {"brake held", [](MobileControls& m) { m.BrakeDown(); }},
      {"gas and left",
       [](MobileControls& m) {
         m.GasDown();
         m.LeftDown();
       }},
      {"gas and right",
       [](MobileControls& m) {
         m.GasDown();
         m.RightDown();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& wall = wallAhead(6);
    const Vec3 face = wall.position() - wall.forward() * 1.0f;
    // Gap between nose and wall along the wall's normal. It reads about 6 when the wall is placed
    // and near 0 on contact.
    auto nose = [&] { return dot(face - car->position(), wall.forward()) - 2.2f; };
    controls->GasDown();
    seconds(3);
    controls->GasUp();
    // Without contact first, the 6 m starting gap would already satisfy the 2.5 m check below.
    ASSERT_LT(nose(), 0.6f) << "against the wall";
    c.press(*controls);
    float farthest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
      engine.runFrame();
      farthest = std::max(farthest, nose());
    }
    EXPECT_GT(farthest, 2.5f);
    EXPECT_GT(car->up().y, 0.9f);
    // Releases every control a case may have pressed, since the next case starts from wherever
    // this one left the car.
    controls->GasUp();
    controls->BrakeUp();
    controls->LeftUp();
    controls->RightUp();
    engine.destroy(wall.ref());
    seconds(2);
  }
}

TEST_F(Driving, ACarOnItsRoofIsSetBackOnItsWheels) {
  car->setRotation(Quat::euler(0, 30, 180));
  car->setPosition(car->position() + Vec3{0, 0.5f, 0});
  seconds(2);
  EXPECT_LT(car->up().y, 0);
  // Still upside down after 2 s and recovered by 4 s, so righting has to wait a while but not
  // long.
  EXPECT_EQ(drive->recoveries(), 0);
  seconds(2);
  EXPECT_EQ(drive->recoveries(), 1);
  seconds(1);
  EXPECT_GT(car->up().y, 0.9f);
  EXPECT_NEAR(std::abs(car->forward().y), 0, 0.1f);
}

// Real crashes into a wall: at a walking pace, and flat out.
TEST_F(Driving, AHardCrashIsFeltMoreThanASoftBump) {
  CrashFeel& feel = *car->getComponent<CrashFeel>();
  InputState& in = engine.extension<InputState>();
  auto crashAt = [&](float speed) {
    GameObject& wall = wallAhead(3);
    // Discards any rumble left from before, so the later take returns only this crash's.
    in.takeRumble();
    body->setVelocity(car->forward() * speed);
    const int before = feel.crashes();
    // At 4 m/s the 3 m gap takes about 45 frames, within the 60 allowed. Stopping on the frame the
    // crash is counted reads the shake before it can fade.
    for (int frame = 0; frame < 60 && feel.crashes() == before; ++frame) engine.runFrame();
    const float trauma = feel.crashes() > before ? engine.extension<CameraShake>().trauma() : 0;
    const InputState::Rumble rumble = in.takeRumble();
    const bool sparks = static_cast<bool>(engine.find("CrashSparks"));
    const bool dent = static_cast<bool>(engine.find("DentPuff"));
    engine.destroy(wall.ref());
    body->setVelocity({});
    seconds(1);
    // The impact may have turned the car; it is straightened so the next wall is met head-on.
    car->setRotation(Quat{});
    seconds(1);
    struct Felt {
      float trauma, rumble;
      bool sparks, dent;
    };
    // Strength times duration makes one figure of the rumble: 0.5 for 0.2 s gives 0.1.
    return Felt{trauma, rumble.strength * rumble.seconds, sparks, dent};
  };
  // The soft bump runs first, so no dent puff from the hard crash can be found after it.
  const auto bump = crashAt(4);
  const auto crash = crashAt(30);
  // Also proves the bump was counted; with a trauma of 0 the doubling check below would mean
  // little.
  EXPECT_GT(bump.trauma, 0) << "a bump shakes the camera";
  EXPECT_GT(crash.trauma, bump.trauma * 2) << "a wall at speed shakes it far more";
  EXPECT_GT(crash.rumble, bump.rumble * 2) << "the motors run harder and longer";
  EXPECT_TRUE(bump.sparks);
  EXPECT_FALSE(bump.dent);
  EXPECT_TRUE(crash.sparks);
  EXPECT_TRUE(crash.dent);
}

}  // namespace
}  // namespace pm::test
