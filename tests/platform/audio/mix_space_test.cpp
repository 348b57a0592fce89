// The mix around the player: where a sound is, which group it is in, whether the game stands
// still, and the live engine note.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_note.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"
#include "support/sound_analysis.h"

namespace pm::test {
namespace {

// Samples per channel in one 1/60 s frame; buffers for two channels are twice this.
constexpr int kFrameSamples = kAudioRate / 60;

struct Stereo {
  std::vector<float> left, right;
};

// An ear at the origin looking along +z (its right is +x), and a mixer listening.
struct Room {
  Engine engine;
  GameObject& ear = engine.createObject("Ear");
  AudioMixer mixer;
  Room() { ear.addComponent<AudioListener>(); }

  // Leaves a two-second clip already playing in a loop. A caller that swaps the clip afterwards
  // calls Play again to start the new one.
  AudioSource& speaker(Vec3 at, const char* clip, bool spatial = true) {
    GameObject& g = engine.createObject("Speaker");
    g.setPosition(at);
    AudioSource& s = g.addComponent<AudioSource>();
    s.clip = AudioClip::create(clip, 2.0);
    s.loop = true;
    s.spatial = spatial;
    s.Play();
    return s;
  }
  // Mixes exactly as much sound as the engine frames last, so audio time and engine time keep
  // step. Successive calls carry on with the same scene, which lets a test change something
  // between them.
  Stereo run(double seconds) {
    Stereo out;
    std::vector<float> buf(2 * kFrameSamples);
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      engine.runFrame(1.0 / 60);
      // The mixer learns of the scene's changes here, so this comes after the frame and before the
      // mix.
      mixer.update(engine);
      mixer.mix(buf.data(), kFrameSamples, 2);
      for (int f = 0; f < kFrameSamples; ++f) {
        out.left.push_back(buf[2 * f]);
        out.right.push_back(buf[2 * f + 1]);
      }
    }
    return out;
  }
};

// The last `seconds` of a channel, past the fades.
std::vector<float> tail(const std::vector<float>& s, double seconds) {
  // The channel must hold at least that many seconds, or the start would lie before its beginning.
  return {s.end() - static_cast<long>(seconds * kAudioRate), s.end()};
}

// Levels are ratios to a non-spatial sound at the ear, so they do not depend on how loud the clip
// itself is. A sound in the middle shares its power between the channels; moved wholly to one
// side, that channel's amplitude rises by the square root of 2. At 80 m the expected ratio is 10 /
// 80 * (1 - 70 / 190), about 0.079.
TEST(MixSpaceTest, SpatialSoundsArePannedToTheirSideAndFadeWithDistance) {
  enum Side { Centre, Left, Right };
  const struct {
    const char* where;
    Vec3 at;
    bool spatial;
    Side side;
    double level;  // the louder channel against a centred sound at the ear, within 10 %
  } cases[] = {
      {"in front, near", {0, 0, 5}, true, Centre, 1.0},
      {"to the right, near", {6, 0, 0}, true, Right, std::sqrt(2.0)},  // all of it on one side
      {"to the left, near", {-6, 0, 0}, true, Left, std::sqrt(2.0)},
      // 10 m of full level, then reach / distance, tapering to nothing at 200 m
      {"in front, far", {0, 0, 80}, true, Centre, 10.0 / 80 * (1 - 70.0 / 190)},
      {"far but not spatial", {0, 0, 80}, false, Centre, 1.0},
  };
  Room reference;
  reference.speaker({}, "engine hum", false);
  const double centred = rms(tail(reference.run(0.5).left, 0.3));
  // The ratios below divide by this, so near-silence must stop the test.
  ASSERT_GT(centred, 0.01);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Room room;
    room.speaker(c.at, "engine hum", c.spatial);
    Stereo s = room.run(0.5);
    double l = rms(tail(s.left, 0.3)), r = rms(tail(s.right, 0.3));
    double louder = std::max(l, r);
    EXPECT_NEAR(louder / centred, c.level, 0.1 * c.level);
    switch (c.side) {
      case Right:
        EXPECT_LT(l, 0.1 * r);
        break;
      case Left:
        EXPECT_LT(r, 0.1 * l);
        break;
      case Centre:
        EXPECT_NEAR(l / r, 1.0, 0.1);
        break;
    }
  }
}

TEST(MixSpaceTest, BusesHaveTheirOwnLevelsAndTheWorldStopsWhileGameTimeStandsStill) {
  const struct {
    const char* clip;
    AudioGroup group;
    bool world;
  } cases[] = {
      {"Siren1", AudioGroup::Siren, true},         {"engine hum", AudioGroup::Vehicle, true},
      {"CrashHeavy", AudioGroup::Vehicle, true},   {"GunShot", AudioGroup::Effects, true},
      {"CityAmbience", AudioGroup::Effects, true}, {"MenuMusic", AudioGroup::Music, false},
      {"TypingClick", AudioGroup::UI, false},      {"WinSting", AudioGroup::Stinger, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    EXPECT_EQ(audioGroupFor(synthVoiceFor(c.clip)), c.group);
    // Plays the clip in a new room and returns how loud it settles, so no fade or leftover from
    // one setting reaches the next.
    auto level = [&](double timeScale, float groupLevel) {
      Room room;
      room.mixer.setGroupLevel(c.group, groupLevel);
      // The time scale slows only game time: run still steps its frames and mixes sound in full.
      room.engine.setTimeScale(timeScale);
      AudioSource& s = room.speaker({}, c.clip, false);
      s.clip = AudioClip::create(c.clip, 0);  // its usual length
      s.Play();
      return rms(tail(room.run(0.8).left, 0.3));
    };
    double normal = level(1, 1);
    ASSERT_GT(normal, 1e-3);
    EXPECT_NEAR(level(1, 0.5) / normal, 0.5, 0.08);
    EXPECT_EQ(level(1, 0), 0);
    if (c.world) {
      EXPECT_EQ(level(0, 1), 0) << "held while game time stands still";
    } else {
      EXPECT_NEAR(level(0, 1) / normal, 1.0, 0.08) << "goes on while game time stands still";
    }
  }
}

TEST(MixSpaceTest, AWorldSoundHeldByFrozenTimeGoesOnFromWhereItWas) {
  // Both takes keep 0.3 + 0.6 = 0.9 s; the held second is checked but left out, so the samples can
  // be lined up. The clip's 1.4 s outlast that.
  auto record = [](bool pause) {
    Room room;
    AudioSource& s = room.speaker({}, "CrashHeavy", false);
    s.loop = false;
    s.clip = AudioClip::create("CrashHeavy", 1.4);
    s.Play();
    std::vector<float> out = room.run(0.3).left;
    if (pause) {
      room.engine.setTimeScale(0);
      std::vector<float> held = room.run(1.0).left;
      EXPECT_LT(rms(tail(held, 0.9)), 1e-6) << "silent while held";
      room.engine.setTimeScale(1);
    }
    std::vector<float> more = room.run(0.6).left;
    out.insert(out.end(), more.begin(), more.end());
    return out;
  };
  std::vector<float> straight = record(false), held = record(true);
  ASSERT_EQ(straight.size(), held.size());
  // After the hold the rest of the crash follows, give or take the hold's short fade: the best
  // match of a stretch after it with the crash played straight is within a few hundredths of a
  // second, and a close one.
  const size_t from = static_cast<size_t>(0.4 * kAudioRate), len = static_cast<size_t>(0.2 * kAudioRate);
  // The stretch starts 0.1 s after the hold ended, which leaves room for the fade back in.
  std::span<const float> part = std::span<const float>(held).subspan(from, len);
  Match m = bestMatch(part, from, straight, kAudioRate / 20);
  EXPECT_GT(rms(std::vector<float>(held.begin() + from, held.begin() + from + len)), 0.005);
  EXPECT_GT(m.correlation, 0.99);
  EXPECT_LE(std::abs(m.lag), kAudioRate / 40) << m.lag;
}

TEST(MixSpaceTest, ABlastOrAStingPushesTheMusicDownAndItComesBackWithinASecond) {
  for (const char* clip : {"Explosion", "KillSting"}) {
    SCOPED_TRACE(clip);
    auto music = [&](bool blast) {
      Room room;
      // Ducking has to follow from the blast being played, as its own group's level is 0.
      room.mixer.setGroupLevel(audioGroupFor(synthVoiceFor(clip)), 0);  // the music alone is heard
      room.speaker({}, "MenuMusic", false).clip = AudioClip::create("MenuMusic", 6.0);
      // The music is the only source in the room at this point, so this finds it; Play starts the
      // six-second clip just set.
      room.engine.findObjectOfType<AudioSource>()->Play();
      std::vector<float> out = room.run(1.0).left;
      if (blast) room.speaker({3, 0, 0}, clip).PlayOneShot(AudioClip::create(clip, 0));
      std::vector<float> more = room.run(1.5).left;
      out.insert(out.end(), more.begin(), more.end());
      return out;
    };
    std::vector<float> calm = music(false), ducked = music(true);
    // Comparing the same stretch of both takes cancels the tune's own rises and falls. Times count
    // from the start of a take, and the blast comes at 1.0.
    auto ratio = [&](double from, double to) {
      auto cut = [&](const std::vector<float>& s) {
        return std::vector<float>(s.begin() + static_cast<long>(from * kAudioRate),
                                  s.begin() + static_cast<long>(to * kAudioRate));
      };
      return rms(cut(ducked)) / rms(cut(calm));
    };
    EXPECT_NEAR(ratio(0.5, 1.0), 1.0, 1e-3) << "before";
    // 4 dB down is a factor of 10^(-4/20), about 0.63.
    EXPECT_LT(ratio(1.1, 1.2), 0.63) << "at least 4 dB down within 0.2 s";
    EXPECT_GT(ratio(2.0, 2.5), 0.95) << "back within a second";
  }
}

TEST(MixSpaceTest, TheEngineNoteFollowsRevolutionsAndSlipAndStopsWithItsObject) {
  Room room;
  GameObject& car = room.engine.createObject("Car");
  car.setPosition({0, 0, 4});
  EngineNote& note = car.addComponent<EngineNote>();
  // The first band holds the 200 Hz firing note of 6000 rpm but not the 30 Hz of 900; the second
  // is where the squeal is looked for.
  auto measure = [&](float rpm, float load, float slip) {
    note.rpm = rpm;
    note.load = load;
    note.slip = slip;
    std::vector<float> s = tail(room.run(0.6).left, 0.4);
    return std::pair{bandPower(s, kAudioRate, 150, 260), bandPower(s, kAudioRate, 1500, 3500)};
  };
  auto idle = measure(900, 0, 0);   // firing at 30 Hz
  auto high = measure(6000, 1, 0);  // firing at 200 Hz
  // Only slip differs from the run before, so it alone accounts for the extra power.
  auto sliding = measure(6000, 1, 1);
  EXPECT_GT(idle.first, 0);
  EXPECT_GT(high.first, 10 * idle.first) << "the note's pitch rises with the revolutions";
  EXPECT_GT(sliding.second, 10 * high.second) << "the tyres squeal when they slip";

  note.rpm = std::nanf("");
  std::vector<float> bad = tail(room.run(0.3).left, 0.2);
  for (float x : bad) ASSERT_TRUE(std::isfinite(x));
  EXPECT_GT(rms(bad), 0.01) << "a bad value keeps the note going";

  car.setActive(false);
  Stereo off = room.run(0.3);
  EXPECT_EQ(rms(tail(off.left, 0.1)), 0) << "a switched-off car is silent";
}

TEST(MixSpaceTest, ALoopStartedAsAnotherSourceDropsItCarriesOnAcrossAScreenChange) {
  // One clip object serves both screens, so the second source starts the very clip the first was
  // playing.
  auto music = AudioClip::create("MenuMusic", 4.0);
  auto play = [&](Engine& e, const char* name) {
    AudioSource& s = e.createObject(name).addComponent<AudioSource>();
    s.clip = music;
    s.loop = true;
    s.Play();
    return s.gameObject().ref();
  };
  Room steady;
  play(steady.engine, "Screen1");
  Stereo through = steady.run(1.0);

  Room changing;
  ObjRef first = play(changing.engine, "Screen1");
  Stereo before = changing.run(0.5);
  // No frame runs between destroying the first and starting the second, so the mixer finds both
  // changes in one update.
  changing.engine.destroy(first);
  play(changing.engine, "Screen2");
  Stereo after = changing.run(0.5);
  before.left.insert(before.left.end(), after.left.begin(), after.left.end());
  ASSERT_EQ(before.left.size(), through.left.size());
  double diff = 0;
  // The largest difference of any sample counts, so one click at the change would fail where an
  // average could hide it.
  for (size_t i = 0; i < through.left.size(); ++i)
    diff = std::max(diff, double(std::abs(before.left[i] - through.left[i])));
  EXPECT_LT(diff, 1e-6) << "no restart, no gap";
}

}  // namespace
}  // namespace pm::test
