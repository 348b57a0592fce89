/*
 * Checks that an image's fill amount stays between 0 and 1, whether it is set directly or through
 * a button's binding. Each test builds its own engine, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pm::test {
namespace {

TEST(ImageFill, IsClampedToZeroToOne) {
  Engine engine;
  Image& bar = engine.createObject("Fuel").addComponent<Image>();
  EXPECT_EQ(bar.fillAmount(), 1.0f) << "a new image is drawn whole";

  const float inf = std::numeric_limits<float>::infinity();
  // NaN has a row of its own because ordered comparisons with it are false; it must come out as an
  // empty bar, 0.
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {inf, 1}, {-inf, 0}, {std::nanf(""), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    bar.setFillAmount(c.in);
    EXPECT_EQ(bar.fillAmount(), c.out);
  }
}

TEST(ScreenElements, CanBeDrivenByButtonBindings) {
  Engine engine;
  Image& bar = engine.createObject("Health").addComponent<Image>();
  Text& label = engine.createObject("Message").addComponent<Text>();
  Button& button = engine.createObject("Refill").addComponent<Button>();
  // The method is named by a string, so the compiler cannot check it; the error count and the
  // clamped 2.5 show that the call arrived.
  button.bind(bar.self<Image>(), "setFillAmount", 2.5);
  button.bind(label.self<Text>(), "setText", std::string("Full"));

  button.click();
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
  EXPECT_EQ(bar.fillAmount(), 1.0f) << "a bound value is clamped like a direct one";
  EXPECT_EQ(label.text(), "Full");
}

}  // namespace
}  // namespace pm::test
