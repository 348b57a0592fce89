#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pm::test {
namespace {

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

size_t samplesFor(double seconds) { return static_cast<size_t>(std::lround(seconds * kAudioRate)); }

TEST(SynthTest, EveryClipOfTheGameIsAudibleBoundedAndAsLongAsTheClip) {
  const struct {
    const char* name;
    double length;
    SynthVoice voice;
  } cases[] = {
      {"Siren1", 3.0, SynthVoice::Siren},         {"Siren2", 3.0, SynthVoice::Siren},
      {"GunShot", 0.3, SynthVoice::Shot},         {"MissileLaunch", 0.8, SynthVoice::Rumble},
      {"Explosion", 1.5, SynthVoice::Rumble},     {"TrafficHorn", 0.8, SynthVoice::Horn},
      {"HitAlarm", 2.0, SynthVoice::Alarm},       {"click", 0.1, SynthVoice::Blip},
      {"ButtonClick", 0.1, SynthVoice::Blip},     {"TypingClick", 0.05, SynthVoice::Blip},
      {"engine hum", 2.0, SynthVoice::Engine},    {"MotorLoop", 1.0, SynthVoice::Engine},
      {"UIConfirm", 0.2, SynthVoice::Blip},       {"loading bar", 1.2, SynthVoice::Tone},
      {"BuildComplete", 0.5, SynthVoice::Tone},  // "ui" inside a word is no UI sound
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(synthVoiceFor(c.name), c.voice);
    std::vector<float> s = synthesize(c.name, c.length);
    EXPECT_EQ(s.size(), samplesFor(c.length));
    EXPECT_GT(rms(s), 0.01);
    for (float x : s) {
      ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.0f) << x;
    }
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
    std::vector<float> s = synthesize(name, 0);
    EXPECT_EQ(s.size(), samplesFor(usual));
    EXPECT_GT(rms(s), 0.01);
  }
}

TEST(SynthTest, SustainedVoicesRunFromTheirLastSampleIntoTheirFirst) {
  // An odd length, so neither the tones nor the sweep happen to fit the clip a whole number of times.
  for (const char* name : {"Siren1", "Siren2", "engine hum", "HitAlarm"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(synthVoiceSustained(synthVoiceFor(name)));
    std::vector<float> s = synthesize(name, 0.737);
    float biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
  }
}

TEST(SynthTest, TheTwoSirensSoundDifferent) {
  std::vector<float> a = synthesize("Siren1", 1.0), b = synthesize("Siren2", 1.0);
  double diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff += std::abs(a[i] - b[i]);
  EXPECT_GT(diff / static_cast<double>(a.size()), 0.05);
}

TEST(SynthTest, CacheKeepsOneBufferPerNameAndLength) {
  SynthCache cache;
  auto first = cache.samples(*AudioClip::create("GunShot", 0.3));
  EXPECT_EQ(cache.samples(*AudioClip::create("GunShot", 0.3)), first) << "another clip of the same sound";
  auto longer = cache.samples(*AudioClip::create("GunShot", 0.6));
  EXPECT_NE(longer, first);
  EXPECT_EQ(longer->size(), samplesFor(0.6));
  EXPECT_EQ(*first, synthesize("GunShot", 0.3)) << "cached or not, the same samples";
}

}  // namespace
}  // namespace pm::test
