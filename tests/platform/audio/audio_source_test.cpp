/*
 * Checks when an AudioSource counts as playing and what it reports, without producing any sound.
 * The fixture builds a speaker under a car in one engine and collects the audio events from the
 * transcript. Tests start the clip with Play() or lay a sound over it with PlayOneShot(), then run
 * frames of a chosen length to move the clock past the end of a clip. Clip lengths count real
 * time, so the game's time scale has no effect on them.
 */
#include "platform/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/engine.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AudioTest : public ::testing::Test {
 public:  // the case tables reach the fixture through a reference
  // Speaker is a child of Car, so switching the car off reaches the source through its parent.
  AudioTest()
      : car(engine.createObject("Car")),
        speaker(engine.createObject("Speaker", car.ref())),
        source(speaker.addComponent<AudioSource>()) {
    // The sink is added in the constructor body, when the events vector it writes to has already
    // been built.
    engine.transcript().addSink([this](const nlohmann::json& e) {
      if (e["kind"] == "audio") events.push_back(e);
    });
  }

  // The references below are made from this engine, and members are built in order of declaration,
  // so it has to stay first.
  Engine engine;
  GameObject& car;
  GameObject& speaker;
  AudioSource& source;
  std::vector<nlohmann::json> events;
  std::shared_ptr<AudioClip> siren = AudioClip::create("siren", 0.6);
  std::shared_ptr<AudioClip> shot = AudioClip::create("shot", 0.2);
};

TEST_F(AudioTest, EveryStartIsRecordedAndEmitted) {
  source.clip = siren;
  source.Play();
  // Muted between the two starts, so the events differ: the siren is logged as not muted, the shot
  // as muted.
  source.mute = true;
  source.PlayOneShot(shot);

  EXPECT_THAT(source.played(), ElementsAre("siren", "shot"));
  EXPECT_EQ(engine.transcript().count("audio", "siren"), 1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["clip"], "siren");
  EXPECT_EQ(events[0]["object"], "Speaker");
  EXPECT_EQ(events[0]["oneShot"], false);
  EXPECT_EQ(events[0]["muted"], false);
  EXPECT_EQ(events[1]["clip"], "shot");
  EXPECT_EQ(events[1]["oneShot"], true);
  EXPECT_EQ(events[1]["muted"], true);
  EXPECT_TRUE(source.isPlaying()) << "a muted source still plays";
}

TEST_F(AudioTest, InactiveOrDisabledSourcePlaysNothing) {
  struct Case {
    const char* why;
    std::function<void(AudioTest&)> breakIt;
  };
  const std::vector<Case> cases = {
      {"object inactive", [](AudioTest& t) { t.speaker.setActive(false); }},
      {"parent inactive", [](AudioTest& t) { t.car.setActive(false); }},
      {"component disabled", [](AudioTest& t) { t.source.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cases share one fixture: each switches one thing off, and the three lines at the end of
    // the loop switch everything on again for the next. The history must therefore still be empty
    // after the last case.
    c.breakIt(*this);
    source.clip = siren;
    source.Play();
    source.PlayOneShot(shot);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(source.played(), IsEmpty());
    EXPECT_EQ(engine.transcript().count("audio"), 0);
    speaker.setActive(true);
    car.setActive(true);
    source.setEnabled(true);
  }
}

TEST_F(AudioTest, WithoutAClipNothingPlays) {
  source.Play();
  // A one-shot without a clip is accepted and ignored, like Play() with no clip set.
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_THAT(source.played(), IsEmpty());
  EXPECT_TRUE(events.empty());
}

TEST_F(AudioTest, AClipPlaysForItsLengthOnTheRealClockEvenWhenTheGameIsPaused) {
  engine.setTimeScale(0);
  // A quarter second passes first, so the start is not at time zero. The clip then runs from 0.25
  // to 0.85 s: it is still on at 0.75 and over at 1.0.
  engine.runFrame(0.25);
  source.clip = siren;  // 0.6 s, from real time 0.25
  source.Play();

  engine.runFrame(0.25);
  engine.runFrame(0.25);
  EXPECT_TRUE(source.isPlaying()) << "0.5 s in";
  engine.runFrame(0.25);
  EXPECT_FALSE(source.isPlaying()) << "0.75 s in";
  EXPECT_EQ(engine.time(), 0) << "no game time passed";
}

TEST_F(AudioTest, PlayingAgainRestartsTheClip) {
  source.clip = siren;
  source.Play();
  engine.runFrame(0.5);
  // The restart at 0.5 s moves the end from 0.6 to 1.1 s, so the source plays at 1.0 and is silent
  // at 1.2.
  source.Play();
  engine.runFrame(0.5);
  EXPECT_TRUE(source.isPlaying()) << "1 s after the first start, 0.5 s after the restart";
  EXPECT_THAT(source.played(), ElementsAre("siren", "siren"));
  engine.runFrame(0.2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopingOrUnknownLengthPlaysUntilStopped) {
  const struct {
    const char* why;
    double length;
    bool loop;
  } cases[] = {{"looping", 0.6, true}, {"unknown length", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    source.clip = AudioClip::create("engine hum", c.length);
    source.loop = c.loop;
    source.Play();
    // Ten frames of 0.5 s make 5 s, far beyond the 0.6 s of the looping clip.
    for (int i = 0; i < 10; ++i) engine.runFrame(0.5);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
  }
}

TEST_F(AudioTest, AOneShotPlaysOverTheClipAndStopEndsBoth) {
  source.clip = siren;
  source.Play();
  engine.runFrame(0.5);
  // The siren ends at 0.6 s; the horn, begun at 0.5, lasts until 1.5. At 1.0 s the horn alone
  // keeps the source playing.
  source.PlayOneShot(AudioClip::create("horn", 1.0));
  engine.runFrame(0.5);
  EXPECT_TRUE(source.isPlaying()) << "the siren is over, the horn is not";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());

  // Stop() left the clip in place, so it can be started again. From here the siren ends at 0.6 s
  // and the shot at 0.5 + 0.2 = 0.7, both before the check at 0.8.
  source.Play();
  engine.runFrame(0.5);
  source.PlayOneShot(shot);
  engine.runFrame(0.3);
  EXPECT_FALSE(source.isPlaying()) << "the siren and the shot are both over";
}

TEST_F(AudioTest, DeactivatingTheObjectStopsTheSound) {
  source.clip = siren;
  // Looping rules out that the sound ended by itself. Switching the parent back on does not resume
  // it; it has to be played again.
  source.loop = true;
  source.Play();
  car.setActive(false);
  car.setActive(true);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace pm::test
