/*
 * Runs a police car's flash pattern frame by frame and checks which lamps are lit and what the
 * siren source plays. The fixture wires the car up inside engine.build, so its references are set
 * by the time it activates. Tests then call step() and flip activeLight between steps. Pattern
 * position, mute and clip carry over from one step to the next, so the number of frames run before
 * a check matters.
 */
#include "game/traffic/police_lights.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

class Lights : public ::testing::Test {
 protected:
  Lights() {
    engine.build([&] { make(); });
  }
  void make() {
    GameObject& car = engine.createObject("Car");
    red = &car.addComponent<Light>();
    blue = &car.addComponent<Light>();
    source = &car.addComponent<AudioSource>();
    lights = &car.addComponent<PoliceLights>();
    lights->policeAudioSource = source->self<AudioSource>();
    lights->policeAudioClips = {AudioClip::create("a", 5), AudioClip::create("b", 5),
                                AudioClip::create("c", 5)};
    lights->RedLights = {red->self<Light>()};
    lights->BlueLights = {blue->self<Light>()};
  }
  // One pattern step per 0.05 s frame.
  std::string step() {
    engine.runFrame(0.05);
    return std::string(red->enabled() ? "R" : "-") + (blue->enabled() ? "B" : "-");
  }
  Engine engine;
  Light *red, *blue;
  AudioSource* source;
  PoliceLights* lights;
};

TEST_F(Lights, OneCycleIsTwoRedTwoBlueFlashesThenADarkPause) {
  std::vector<std::string> seen;
  for (int i = 0; i < 12; ++i) seen.push_back(step());
  EXPECT_THAT(seen,
              ::testing::ElementsAre("R-", "--", "R-", "--", "-B", "--", "-B", "--", "--", "--", "--", "--"));
  EXPECT_EQ(step(), "R-") << "then the cycle repeats";
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->mute);
  EXPECT_EQ(source->played().size(), 1u) << "the siren was started once, on creation";
}

TEST_F(Lights, LongFrameStillMovesOneStep) {
  step();
  // One second is as long as twenty 0.05 s steps, yet lightNum ends at 2: one for each of the two
  // frames run.
  engine.runFrame(1.0);
  EXPECT_EQ(lights->lightNum, 2);
}

TEST_F(Lights, SwitchingOffDarkensAndMutesAndOnResumesWhereItStopped) {
  // Four steps cover both red flashes. The two frames spent switched off do not count, so the
  // first frame back on is step 5, a blue flash.
  for (int i = 0; i < 4; ++i) step();
  lights->activeLight = false;
  EXPECT_EQ(step(), "--");
  EXPECT_TRUE(source->mute);
  std::shared_ptr<AudioClip> picked = source->clip;
  step();
  EXPECT_EQ(source->clip, picked) << "the clip is picked once when muting";
  lights->activeLight = true;
  EXPECT_EQ(step(), "-B") << "step 5 follows step 4";
  EXPECT_FALSE(source->mute);
  EXPECT_EQ(source->clip, picked);
}

TEST_F(Lights, EachOffAndOnSoundsAnotherClip) {
  step();
  for (int i = 0; i < 6; ++i) {
    // Read before switching off, because that is when the next clip is picked.
    std::shared_ptr<AudioClip> sounding = source->current().clip;
    lights->activeLight = false;
    step();
    lights->activeLight = true;
    step();
    ASSERT_TRUE(source->isPlaying());
    EXPECT_NE(source->current().clip, sounding) << "switch " << i;
    EXPECT_EQ(source->current().clip, source->clip);
    EXPECT_EQ(source->played().back(), source->clip->name);
  }
  EXPECT_EQ(source->played().size(), 7u) << "one start on creation, one per switch on";
  step();
  EXPECT_EQ(source->played().size(), 7u) << "a running siren is not restarted";
}

}  // namespace
}  // namespace pm::test
