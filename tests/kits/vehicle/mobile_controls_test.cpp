/*
 * Drives MobileControls without a car: presses come through its Down and Up methods, axes and held
 * keys through the engine's InputState, and the results are read back at once without running a
 * frame. A press that was let go stays readable until spendPresses marks the end of the car's
 * step, so the order of those calls decides what a reading includes.
 */
#include "kits/vehicle/mobile_controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input_state.h"

namespace pm::test {
namespace {

// Each scheme steers from its own input only; the keyboard adds to every one of them.
TEST(MobileControls, EachSchemeSteersFromItsOwnInputAndTheKeyboardFromAll) {
  struct Case {
    const char* name;
    int scheme;
    bool left, right;
    float tilt, wheel, keyboard;
    float steering;
  };
  // With dead zone 0.1 and sensitivity 2, a tilt of 0.46 gives (0.46 - 0.1) / (1 - 0.1) * 2 = 0.8,
  // and a keyboard value of -1 brings that to -0.2. Several rows also set the inputs of other
  // schemes, so a leak from one of them would change the result.
  const Case cases[] = {
      {"buttons: left", 0, true, false, 0.7f, 0.5f, 0, -1},
      {"buttons: both cancel", 0, true, true, 0, 0, 0, 0},
      {"buttons: keyboard adds, clamped", 0, false, true, 0, 0, 1, 1},
      {"tilt: the tilt axis past its dead zone", 1, true, false, 0.46f, -0.9f, 0, 0.8f},
      {"tilt: keyboard adds", 1, false, false, 0.46f, 0, -1, -0.2f},
      {"wheel: the wheel axis", 2, false, true, 0.4f, -0.9f, 0, -0.9f},
      {"wheel: keyboard alone", 2, false, false, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    MobileControls& controls = engine.createObject("Car").addComponent<MobileControls>();
    controls.tiltDeadZone = 0.1f;
    controls.tiltSensitivity = 2;
    controls.ChangeController(c.scheme);
    if (c.left) controls.LeftDown();
    if (c.right) controls.RightDown();
    InputState& in = engine.extension<InputState>();
    in.setAxis("Tilt", c.tilt);
    in.setAxis("Wheel", c.wheel);
    in.setAxis("Horizontal", c.keyboard);
    EXPECT_NEAR(controls.steering(), c.steering, 1e-5f);
  }
}

// The settings screen sets the dead zone and the sensitivity; nonsense from it steers nothing.
TEST(MobileControls, TiltSteersPastItsDeadZoneAsSensitivelyAsSet) {
  struct Case {
    float deadZone, sensitivity, tilt, steer;
  };
  // The travel past the dead zone is rescaled to reach 1 at full tilt before the sensitivity
  // multiplies it: with 0.2 and 2, a tilt of 0.4 gives 0.2 / 0.8 * 2 = 0.5. A NaN tilt gives 0,
  // and a NaN sensitivity acts as 1.
  const Case cases[] = {
      {0.1f, 1, 0.08f, 0},                           // inside the dead zone
      {0.1f, 1, -0.55f, -0.5f},                      // half-way past it
      {0.1f, 1, 1, 1},          {0.2f, 2, 0.6f, 1},  // full lock half-way past the dead zone
      {0.2f, 2, 0.4f, 0.5f},    {0.1f, 1, std::nanf(""), 0}, {0.1f, std::nanf(""), 0.55f, 0.5f},
  };
  Engine engine;
  MobileControls& controls = engine.createObject("Car").addComponent<MobileControls>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dead zone " << c.deadZone << ", sensitivity " << c.sensitivity
                                    << ", tilt " << c.tilt);
    controls.tiltDeadZone = c.deadZone;
    controls.tiltSensitivity = c.sensitivity;
    EXPECT_NEAR(controls.tiltSteer(c.tilt), c.steer, 1e-5f);
  }
}

TEST(MobileControls, PedalsAndKeysGiveThrottleAndBrakeAndAnUnknownSchemeChangesNothing) {
  Engine engine;
  MobileControls& controls = engine.createObject("Car").addComponent<MobileControls>();
  InputState& in = engine.extension<InputState>();
  controls.GasDown();
  EXPECT_FLOAT_EQ(controls.throttle(), 1);
  controls.GasUp();
  // Without this the tapped gas would still count in the next reading, alongside the reverse key.
  controls.spendPresses();  // the car's step read it
  in.setAxis("Vertical", -1);
  EXPECT_FLOAT_EQ(controls.throttle(), -1) << "reverse";
  EXPECT_FLOAT_EQ(controls.brake(), 0);
  controls.BrakeDown();
  EXPECT_FLOAT_EQ(controls.brake(), 1);
  controls.BrakeUp();
  in.setHeld("Brake", true);
  EXPECT_FLOAT_EQ(controls.brake(), 1);
  EXPECT_FALSE(controls.handbrake());
  controls.HandbrakeDown();
  EXPECT_TRUE(controls.handbrake());
  controls.HandbrakeUp();
  in.setHeld("Handbrake", true);
  EXPECT_TRUE(controls.handbrake()) << "Space";

  // 2 is the highest scheme accepted, so 3 and -1 both leave it in place.
  controls.ChangeController(2);
  controls.ChangeController(3);
  controls.ChangeController(-1);
  EXPECT_EQ(controls.scheme, 2);
}

// A button let go before the car's step ran still counts for that step, and only for it; one that
// is held counts until it is let go.
TEST(MobileControls, ATapShorterThanAFrameCountsForTheNextStepOnly) {
  struct Case {
    const char* name;
    void (MobileControls::*down)();
    void (MobileControls::*up)();
    float (MobileControls::*read)() const;
    float on;
  };
  // Member pointers let one sequence check all four buttons; left reads as -1 because it shares
  // steering with right.
  const Case cases[] = {
      {"gas", &MobileControls::GasDown, &MobileControls::GasUp, &MobileControls::throttle, 1},
      {"brake", &MobileControls::BrakeDown, &MobileControls::BrakeUp, &MobileControls::brake, 1},
      {"left", &MobileControls::LeftDown, &MobileControls::LeftUp, &MobileControls::steering, -1},
      {"right", &MobileControls::RightDown, &MobileControls::RightUp, &MobileControls::steering, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    MobileControls& controls = engine.createObject("Car").addComponent<MobileControls>();
    (controls.*c.down)();
    (controls.*c.up)();
    EXPECT_FLOAT_EQ((controls.*c.read)(), c.on) << "the tap reaches the next step";
    controls.spendPresses();
    EXPECT_FLOAT_EQ((controls.*c.read)(), 0) << "and no more";
    (controls.*c.down)();
    // Spending presses clears only the finished taps, so a button still down keeps its value.
    controls.spendPresses();
    EXPECT_FLOAT_EQ((controls.*c.read)(), c.on) << "held";
    (controls.*c.up)();
    // No second spend is needed here: this press was already spent while held, so letting go ends
    // it at once.
    EXPECT_FLOAT_EQ((controls.*c.read)(), 0);
  }
}

}  // namespace
}  // namespace pm::test
