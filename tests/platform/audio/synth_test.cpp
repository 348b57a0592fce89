/*
 * Checks the sound clips that synthesize makes from a name and a length: which voice the name
 * picks, how many samples come out, how loud they are, what frequencies they hold and whether they
 * loop or repeat well. Apart from the last test, the tests call the synth functions directly and
 * measure the returned float buffer with rms, bandPower or autocorrelation. The last one goes
 * through a SynthCache and compares buffer pointers, since there the question is who shares and
 * who keeps a buffer. The tests share no state, so their order does not matter.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/sound_analysis.h"

namespace pm::test {
namespace {

// Rounds to the nearest sample instead of cutting off: a length such as 0.3 has no exact binary
// form, so its product with the rate may land just under a whole number. The size checks are
// exact, so synthesize must arrive at the same count.
size_t samplesFor(double seconds) {
  return static_cast<size_t>(std::lround(seconds * kAudioRate));
}

TEST(SynthTest, EveryClipOfTheGameIsAudibleBoundedAndAsLongAsTheClip) {
  const struct {
    const char* name;
    double length;
    SynthVoice voice;
  } cases[] = {
      {"Siren1", 3.0, SynthVoice::Siren},           {"Siren2", 3.0, SynthVoice::Siren},
      {"GunShot", 0.3, SynthVoice::Shot},           {"MissileLaunch", 0.8, SynthVoice::Rumble},
      {"Explosion", 1.5, SynthVoice::Rumble},       {"TrafficHorn", 0.8, SynthVoice::Horn},
      {"HitAlarm", 2.0, SynthVoice::Alarm},         {"click", 0.1, SynthVoice::Blip},
      {"ButtonClick", 0.1, SynthVoice::Blip},       {"TypingClick", 0.05, SynthVoice::Blip},
      {"engine hum", 2.0, SynthVoice::Engine},      {"MotorLoop", 1.0, SynthVoice::Engine},
      {"UIConfirm", 0.2, SynthVoice::Blip},         {"loading bar", 1.2, SynthVoice::Tone},
      {"BuildComplete", 0.5, SynthVoice::Tone},  // "ui" inside a word is no UI sound
      {"MenuMusic", 19.2, SynthVoice::Music},       {"MissionMusic", 15.0, SynthVoice::Music},
      {"CityAmbience", 12.0, SynthVoice::Ambience}, {"RobotFootstep", 0.25, SynthVoice::Footstep},
      {"TransformServo", 2.0, SynthVoice::Servo},   {"CollisionThump", 0.4, SynthVoice::Thump},
      {"PlayerHit", 0.35, SynthVoice::Impact},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(synthVoiceFor(c.name), c.voice);
    std::vector<float> s = synthesize(c.name, c.length);
    EXPECT_EQ(s.size(), samplesFor(c.length));
    EXPECT_GT(rms(s), 0.01);
    for (float x : s) {
      // ASSERT leaves the test at the first bad sample, so a broken clip does not print one line
      // per sample.
      ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.0f) << x;
    }
    // Sustained voices are exempt because they loop: their end has to lead into their start, which
    // need not be zero.
    if (!synthVoiceSustained(c.voice)) {
      EXPECT_EQ(s.back(), 0.0f) << "a one-off sound ends at silence";
    }
  }
}

TEST(SynthTest, UnknownLengthGetsTheVoicesUsualLength) {
  for (const char* name : {"Siren1", "GunShot", "Explosion", "engine hum", "click", "whatever"}) {
    SCOPED_TRACE(name);
    double usual = synthDefaultLength(synthVoiceFor(name));
    EXPECT_GE(usual, 0.05);
    EXPECT_LE(usual, 3.0);
    // A length of 0 means unknown, so the size is compared with the voice's default length and not
    // with zero.
    std::vector<float> s = synthesize(name, 0);
    EXPECT_EQ(s.size(), samplesFor(usual));
    EXPECT_GT(rms(s), 0.01);
  }
}

TEST(SynthTest, SustainedVoicesRunFromTheirLastSampleIntoTheirFirst) {
  // An odd length, so neither the tones nor the sweep happen to fit the clip a whole number of times.
  for (const char* name : {"Siren1", "Siren2", "engine hum", "HitAlarm", "MenuMusic", "CityAmbience"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(synthVoiceSustained(synthVoiceFor(name)));
    std::vector<float> s = synthesize(name, 0.737);
    float biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    // The jump from the last sample back to the first may be no bigger than the biggest step
    // inside the clip, so the limit adapts to each voice's own loudness and pitch.
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
  }
}

TEST(SynthTest, TheTwoSirensSoundDifferent) {
  std::vector<float> a = synthesize("Siren1", 1.0), b = synthesize("Siren2", 1.0);
  double diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff += std::abs(a[i] - b[i]);
  // The mean absolute difference per sample: 0 for equal clips, at most 2 for samples within -1 to
  // 1.
  EXPECT_GT(diff / static_cast<double>(a.size()), 0.05);
}

TEST(SynthTest, SirensSweepTheirRangeWithHarmonics) {
  for (const char* name : {"Siren1", "Siren2"}) {  // a yelp and a wail
    SCOPED_TRACE(name);
    std::vector<float> s = synthesize(name, 5.0);
    // The yardstick for the bands below, which are judged as shares of it, so overall loudness
    // does not sway the result.
    double all = bandPower(s, kAudioRate, 20, 20000);
    EXPECT_GT(bandPower(s, kAudioRate, 600, 900), 0.05 * all) << "low in the sweep";
    EXPECT_GT(bandPower(s, kAudioRate, 1100, 1400), 0.05 * all) << "high in the sweep";
    EXPECT_GT(bandPower(s, kAudioRate, 1800, 20000), 0.03 * all) << "not a pure tone";
    EXPECT_LT(bandPower(s, kAudioRate, 20, 400), 0.001 * all) << "nothing in the engine's band";
  }
}

TEST(SynthTest, NoTuneComesRoundAgainWithinAMinute) {
  const struct {
    const char* name;
    double length;
  } tunes[] = {{"MenuMusic", 76.8}, {"MissionMusic10", 90}, {"MissionMusic10Combat", 90}};
  for (const auto& t : tunes) {
    SCOPED_TRACE(t.name);
    std::vector<float> clip = synthesize(t.name, t.length);
    ASSERT_EQ(clip.size(), samplesFor(t.length));
    // As it loops, at an eighth of the rate (its beat and notes are far below that).
    constexpr size_t kDown = 8;
    // One clip and a further minute, so that even a lag of 60 s leaves a whole clip to compare:
    // 136.8 s for the 76.8 s tune.
    const size_t heard = clip.size() + samplesFor(60);
    std::vector<float> looped;
    for (size_t i = 0; i + kDown <= heard; i += kDown) {
      float sum = 0;
      // The modulo carries the read over the clip's end to its start, as looping does. Averaging
      // eight samples, rather than picking one, damps the high frequencies that would otherwise
      // fold down into the slower rate.
      for (size_t k = 0; k < kDown; ++k) sum += clip[(i + k) % clip.size()];
      looped.push_back(sum / kDown);
    }
    const size_t rate = kAudioRate / kDown;
    std::vector<double> ac = autocorrelation(looped, 60 * rate);
    double most = 0, at = 0;
    // Starts at a lag of a quarter second, because a sound shifted by next to nothing resembles
    // itself anyway.
    for (size_t k = rate / 4; k < ac.size(); ++k) {
      if (ac[k] > most) most = ac[k], at = static_cast<double>(k) / rate;
    }
    EXPECT_LT(most, 0.9) << "at a lag of " << at << " s";
  }
}

TEST(SynthTest, CacheKeepsOneBufferPerNameAndLength) {
  SynthCache cache;
  auto first = cache.samples(*AudioClip::create("GunShot", 0.3));
  // Compares pointers, so a different AudioClip object with equal name and length must get the
  // very same buffer.
  EXPECT_EQ(cache.samples(*AudioClip::create("GunShot", 0.3)), first) << "another clip of the same sound";
  auto longer = cache.samples(*AudioClip::create("GunShot", 0.6));
  EXPECT_NE(longer, first);
  EXPECT_EQ(longer->size(), samplesFor(0.6));
  EXPECT_EQ(*first, synthesize("GunShot", 0.3)) << "cached or not, the same samples";

  // A tune nothing holds any more is made again; one still held is not.
  auto tune = cache.samples(*AudioClip::create("MissionMusic2", 30));
  const std::vector<float>* held = tune.get();
  EXPECT_EQ(cache.samples(*AudioClip::create("MissionMusic2", 30)).get(), held);
  // A weak_ptr watches the buffer without owning it; with tune reset, nothing in this test keeps
  // it alive.
  std::weak_ptr<const std::vector<float>> gone = tune;
  tune.reset();
  cache.samples(*AudioClip::create("Explosion", 1.5));  // the next clip to be made
  EXPECT_TRUE(gone.expired()) << "let go once nothing plays it";
  EXPECT_EQ(cache.samples(*AudioClip::create("GunShot", 0.3)), first) << "short clips stay";
}

}  // namespace
}  // namespace pm::test
