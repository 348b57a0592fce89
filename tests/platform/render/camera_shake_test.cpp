// Trauma shake: what the drawn camera does after a knock, and that it settles on its own.
#include "platform/render/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace pm::test {
namespace {

// The angle between two rotations, in degrees.
float degreesBetween(Quat a, Quat b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped; otherwise equal rotations could read as 360 degrees apart.
  float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // The arc cosine gives half the angle: a dot of 0.5 is 60 degrees, so 120 between the two.
  // Rounding can push the dot above 1, where acos returns NaN, and std::max in largestTurn would
  // silently drop it.
  return 2 * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

class CameraShakeTest : public ::testing::Test {
 protected:
  CameraShakeTest() {
    GameObject& eye = engine.createObject("Eye");
    eye.addComponent<Camera>().main = true;
    eye.setRotation(Quat::euler(10, 30, 0));
    still = eye.rotation();
  }
  // The largest turn of the drawn camera away from its object over `seconds` of frames.
  float largestTurn(double seconds) {
    float most = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.runFrame();
      most = std::max(most, degreesBetween(buildDrawList(engine, 320, 180).camera.rotation, still));
    }
    return most;
  }

  Engine engine;
  Quat still;
};

TEST_F(CameraShakeTest, DrawnCameraTurnsAwayFromItsObjectAndSettlesWithinASecond) {
  EXPECT_EQ(largestTurn(0.2), 0) << "nothing shakes before any trauma";
  engine.extension<CameraShake>().addTrauma(1);
  EXPECT_GT(largestTurn(0.3), 1.0f);
  // Called only for its 42 frames: with the 18 before, they make up the second the shake may last.
  largestTurn(0.7);
  EXPECT_EQ(engine.extension<CameraShake>().trauma(), 0);
  EXPECT_EQ(largestTurn(0.2), 0) << "the shake is over a second after the knock";
  EXPECT_EQ(engine.find("Eye").get()->rotation(), still) << "the camera's own object never moves";
}

TEST_F(CameraShakeTest, SmallKnocksShakeFarLessThanBigOnes) {
  CameraShake& shake = engine.extension<CameraShake>();
  shake.addTrauma(0.2f);
  float small = largestTurn(0.1);
  // Lets the first knock die away, since whatever trauma was left would add to the second.
  largestTurn(1);
  shake.addTrauma(0.8f);
  float big = largestTurn(0.1);
  EXPECT_GT(big, small * 6) << "trauma is squared: four times the knock, about sixteen times the turn";
}

TEST_F(CameraShakeTest, TraumaAddsUpToOneAndTheSettingScalesOrSilencesIt) {
  CameraShake& shake = engine.extension<CameraShake>();
  for (float bad : {0.0f, -1.0f, NAN}) shake.addTrauma(bad);
  EXPECT_EQ(shake.trauma(), 0);
  shake.addTrauma(0.7f);
  shake.addTrauma(0.7f);
  EXPECT_FLOAT_EQ(shake.trauma(), 1);
  // Trauma is still full here, so only the scale can keep the camera still.
  shake.scale = 0;
  EXPECT_EQ(largestTurn(0.2), 0);
}

}  // namespace
}  // namespace pm::test
