// The steering scheme's picture on the car's HUD.
#include "kits/vehicle/steering_view.h"

#include <gtest/gtest.h>

#include "platform/input/input_state.h"

namespace pm::test {
namespace {

// The wheel turns with the car's steering, whichever input steers it; the tilt hint never turns.
TEST(SteeringView, TheWheelIsDrawnTurnedAsTheCarSteers) {
  struct Case {
    int scheme;
    float wheel, keyboard;
    UiIcon icon;
    float turn;  // degrees clockwise
  };
  const Case cases[] = {
      {2, 0, 0, UiIcon::Wheel, 0},
      {2, 1, 0, UiIcon::Wheel, SteeringView::kWheelLock},
      {2, -0.5f, 0, UiIcon::Wheel, -SteeringView::kWheelLock / 2},
      {2, 0, 1, UiIcon::Wheel, SteeringView::kWheelLock},     // the keyboard steers it too
      {2, 0.8f, 1, UiIcon::Wheel, SteeringView::kWheelLock},  // never past full lock
      {1, 0.8f, 1, UiIcon::Tilt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "scheme " << c.scheme << ", wheel " << c.wheel << ", keys " << c.keyboard);
    Engine engine;
    GameObject& car = engine.createObject("Car");
    MobileControls& controls = car.addComponent<MobileControls>();
    controls.ChangeController(c.scheme);
    car.addComponent<SteeringView>().controls = controls.self<MobileControls>();
    InputState& in = engine.extension<InputState>();
    in.setAxis("Wheel", c.wheel);
    in.setAxis("Horizontal", c.keyboard);
    auto items = layoutUi(engine, 1280, 720);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].icon, c.icon);
    EXPECT_FLOAT_EQ(items[0].turn, c.turn);
  }
}

}  // namespace
}  // namespace pm::test
