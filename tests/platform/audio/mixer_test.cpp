/*
 * Plays clips on a source, runs engine and mixer together frame by frame and measures the mixed
 * samples: rms for how loud, peak for exact silence. A source is changed between two runs, and the
 * mixer takes the change up at its next update. Tests that compare loudness use a rig for each
 * setting, so that nothing carries over.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "support/sound_analysis.h"

namespace pm::test {
namespace {

constexpr int kFrameSamples = kAudioRate / 60;  // one 1/60 s frame of sound

// A speaker in an empty scene and a mixer listening to it.
struct Rig {
  // By default a tune is made at once, which keeps results repeatable; with background set, it may
  // come in some frames later.
  explicit Rig(bool background = false) : mixer(background) {}
  Engine engine;
  GameObject& speaker = engine.createObject("Speaker");
  AudioSource& source = speaker.addComponent<AudioSource>();
  AudioMixer mixer;

  // Runs 1/60 s frames for `seconds`, mixing as much sound as each frame lasts, as the sound
  // device would; returns the left channel.
  std::vector<float> run(double seconds) {
    std::vector<float> left;
    std::vector<float> stereo(2 * kFrameSamples);
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      engine.runFrame(1.0 / 60);
      // After the frame, so that what the frame changed is in the snapshot that mix plays from.
      mixer.update(engine);
      mixer.mix(stereo.data(), kFrameSamples, 2);
      for (int f = 0; f < kFrameSamples; ++f) {
        EXPECT_EQ(stereo[2 * f], stereo[2 * f + 1]) << "both channels carry the same sound";
        left.push_back(stereo[2 * f]);
      }
    }
    return left;
  }

  void play(const char* clip, double length, bool loop = true) {
    source.clip = AudioClip::create(clip, length);
    source.loop = loop;
    source.Play();
  }
};

// Lowest rms that counts as heard; silence is tested as a peak of exactly 0 instead.
constexpr double kAudible = 0.05;

TEST(AudioMixerTest, SilentWithNothingPlaying) {
  Rig rig;
  // Filled with ones to prove that mix writes silence over the buffer rather than leaving it as it
  // was.
  std::vector<float> before(64, 1.0f);
  rig.mixer.mix(before.data(), 32, 2);
  EXPECT_EQ(peak(before), 0) << "before any snapshot";

  rig.source.clip = AudioClip::create("Siren1", 1.0);  // a clip, but never played
  EXPECT_EQ(peak(rig.run(0.5)), 0);
}

TEST(AudioMixerTest, APlayingSourceSoundsUnlessMutedOrAtVolumeZero) {
  const struct {
    const char* why;
    bool mute;
    int volume;
    bool audible;
  } cases[] = {
      {"playing", false, 100, true},
      {"muted", true, 100, false},
      {"volume 0", false, 0, false},
      {"volume below 0 is 0", false, -20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Rig rig;
    rig.mixer.setVolume(c.volume);
    rig.source.mute = c.mute;
    rig.play("Siren1", 3.0);
    std::vector<float> out = rig.run(0.5);
    if (c.audible) {
      EXPECT_GT(rms(out), kAudible);
    } else {
      EXPECT_EQ(peak(out), 0);
    }
  }
}

TEST(AudioMixerTest, HalfVolumeIsHalfAsLoud) {
  Rig full, half;
  half.mixer.setVolume(50);
  full.play("engine hum", 2.0);
  half.play("engine hum", 2.0);
  double ratio = rms(half.run(1.0)) / rms(full.run(1.0));
  EXPECT_NEAR(ratio, 0.5, 0.05);
  EXPECT_EQ(half.mixer.volume(), 50);
}

TEST(AudioMixerTest, AClipEndsAfterItsLengthUnlessItLoops) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    Rig rig;
    rig.play("Siren1", 0.5, loop);
    std::vector<float> out = rig.run(1.5);
    const size_t end = static_cast<size_t>(0.5 * kAudioRate);
    std::span<const float> all(out);
    // The check just before the end matters as much as the silence after: a clip cut short would
    // pass the second alone.
    EXPECT_GT(rms(all.subspan(end - 4410, 4410)), kAudible) << "the last tenth of a second before the end";
    if (loop) {
      EXPECT_GT(rms(all.subspan(end)), kAudible);
    } else {
      EXPECT_EQ(peak(all.subspan(end)), 0);
    }
  }
}

TEST(AudioMixerTest, StoppingMutingOrSwitchingOffFadesOutAtOnce) {
  const struct {
    const char* why;
    std::function<void(Rig&)> silence;
  } cases[] = {
      {"Stop", [](Rig& r) { r.source.Stop(); }},
      {"mute", [](Rig& r) { r.source.mute = true; }},
      {"object inactive", [](Rig& r) { r.speaker.setActive(false); }},
      {"component disabled", [](Rig& r) { r.source.setEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Rig rig;
    rig.play("Siren1", 3.0);
    // The source's clip and a one-shot sound together, so each way of silencing has to fade both.
    rig.source.PlayOneShot(AudioClip::create("HitAlarm", 2.0));
    rig.run(0.2);
    c.silence(rig);
    std::vector<float> out = rig.run(0.5);
    std::span<const float> all(out);
    // The fade has to fit in one frame: sound in the first kFrameSamples, exact zeros from there
    // on.
    EXPECT_GT(peak(all.first(kFrameSamples)), 0) << "a fade, not a cut";
    EXPECT_EQ(peak(all.subspan(kFrameSamples)), 0);
  }
}

TEST(AudioMixerTest, UnmutingBringsTheSoundBack) {
  Rig rig;
  rig.source.mute = true;
  rig.play("Siren1", 3.0);
  EXPECT_EQ(peak(rig.run(0.2)), 0);
  rig.source.mute = false;
  EXPECT_GT(rms(rig.run(0.2)), kAudible);
}

// A one-shot ends by itself, so it may ring on without its source; a loop never would, so it has
// to stop.
TEST(AudioMixerTest, ASoundOutlivesItsDestroyedSourceButALoopDoesNot) {
  const struct {
    const char* why;
    bool playedInTheSameFrame;  // never seen by the mixer before its source went
    bool loop;
    bool audible;
  } cases[] = {
      {"one-shot, source destroyed in the same frame", true, false, true},
      {"one-shot, source destroyed later", false, false, true},
      {"looping clip, source destroyed in the same frame", true, true, false},
      {"looping clip, source destroyed later", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Rig rig;
    rig.run(0.1);  // the mixer has looked once
    if (c.loop) {
      rig.play("Siren1", 3.0);
    } else {
      rig.source.PlayOneShot(AudioClip::create("HitAlarm", 2.0));
    }
    // In the same-frame cases this run is left out, so the mixer's next update comes after both
    // the start and the destruction.
    if (!c.playedInTheSameFrame) rig.run(0.1);
    rig.engine.destroy(rig.speaker.ref());
    std::vector<float> out = rig.run(0.5);
    std::span<const float> after = std::span<const float>(out).subspan(kFrameSamples);  // past any fade
    if (c.audible) {
      EXPECT_GT(rms(after), kAudible);
    } else {
      EXPECT_EQ(peak(after), 0);
    }
  }
}

TEST(AudioMixerTest, ManyLoudSoundsAtOnceStayWithinFullScale) {
  Rig rig;
  // The thirty blasts start in one frame, so their waves line up and add; the output has to be
  // loud yet never over kCeiling.
  for (int i = 0; i < 30; ++i) {
    rig.engine.createObject("Car" + std::to_string(i))
        .addComponent<AudioSource>()
        .PlayOneShot(AudioClip::create("Explosion", 1.5));
  }
  std::vector<float> out = rig.run(0.5);
  EXPECT_GT(peak(out), 0.85) << "loud enough to need limiting";
  EXPECT_LE(peak(out), AudioMixer::kCeiling);
}

TEST(AudioMixerTest, OneShotsPlayOverTheClipEachOnItsOwn) {
  Rig rigs[3];
  for (int horns = 0; horns < 3; ++horns) {
    rigs[horns].play("engine hum", 2.0);
    // Rig 0 has no horn, rig 1 one, rig 2 two. If repeats of a clip were merged, the last two
    // would be equally loud.
    for (int i = 0; i < horns; ++i) rigs[horns].source.PlayOneShot(AudioClip::create("TrafficHorn", 0.8));
  }
  double hum = rms(rigs[0].run(0.5)), oneHorn = rms(rigs[1].run(0.5)), twoHorns = rms(rigs[2].run(0.5));
  EXPECT_GT(oneHorn, 1.2 * hum);
  EXPECT_GT(twoHorns, 1.2 * oneHorn) << "the same clip twice in a frame is two sounds";
}

TEST(AudioMixerTest, PlayingAgainStartsTheClipOver) {
  Rig rig;
  // The first start would end 0.1 s into the second recording and the restart ends 0.5 s into it;
  // sound between 0.2 and 0.4 s can thus come only from the restart.
  rig.play("Siren1", 0.5, false);
  rig.run(0.4);
  rig.source.Play();
  std::vector<float> samples = rig.run(0.7);
  std::span<const float> out(samples);
  const size_t tenth = kAudioRate / 10;
  EXPECT_GT(rms(out.subspan(2 * tenth, 2 * tenth)), kAudible) << "past where the first start ends";
  EXPECT_EQ(peak(out.subspan(5 * tenth)), 0) << "0.5 s after the second start";
}

// Two rigs play the same tune, one made at once as the reference, one in the background. Both are
// stepped equally until the last runs, so a sample's index means the same moment in both.
TEST(AudioMixerTest, ATuneMadeInTheBackgroundJoinsWhereItHasGotToWhenReady) {
  Rig now, later(true);
  for (Rig* r : {&now, &later}) r->play("MissionMusic2", 30.0);
  std::vector<float> heard = now.run(1.0 / 60), waited = later.run(1.0 / 60);
  EXPECT_GT(rms(heard), 0) << "made at once";
  EXPECT_EQ(peak(waited), 0) << "the first frame does not wait for it";
  // The frames go on (at a tenth of real speed at most) until it comes in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Stops on whichever comes first, so a tune that never arrives fails the assertion below rather
  // than hanging the test.
  while (peak(waited) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<float> a = now.run(1.0 / 60), b = later.run(1.0 / 60);
    heard.insert(heard.end(), a.begin(), a.end());
    if (peak(b) > 0) {
      waited.insert(waited.end(), b.begin(), b.end());
    } else {
      waited.insert(waited.end(), b.size(), 0.0f);
    }
  }
  ASSERT_GT(peak(waited), 0) << "ready within half a minute";
  // Index of the first sample of the next run, which is where b should be found in heard.
  const size_t joined = waited.size();
  // The reference runs 0.1 s further, so b still has something to be compared with when it is up
  // to a frame out of step.
  std::vector<float> a = now.run(0.4), b = later.run(0.3);  // the tune made at once a little further
  heard.insert(heard.end(), a.begin(), a.end());
  Match m = bestMatch(b, joined, heard, kFrameSamples);
  EXPECT_GT(m.correlation, 0.99);
  EXPECT_LE(std::abs(m.lag), kFrameSamples) << "in step with the tune made at once, within a frame";
}

}  // namespace
}  // namespace pm::test
