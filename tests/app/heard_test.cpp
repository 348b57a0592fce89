// What a player hears, measured on the WAV recording of a scenario run of the whole game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/game.h"
#include "kits/vehicle/car_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_recorder.h"
#include "platform/audio/play_at.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "scenes/registry.h"
#include "support/sound_analysis.h"

namespace pm::test {
namespace {

// One run of the game from a scenario text, its sound recorded as --audio-file does.
class GameRun {
 public:
  explicit GameRun(const std::function<void(AudioMixer&)>& levels = {}) {
    resetGameClassState();
    registerGame(engine_, Options{});
    recorder_ = std::make_unique<AudioRecorder>(engine_, file_.string());
    if (levels) levels(recorder_->mixer());
  }
  ~GameRun() {
    recorder_.reset();
    std::filesystem::remove(file_);
    resetGameClassState();
  }

  // Runs the scenario; the recording can be read afterwards (the engine is still there to look at).
  // `then`, when given, runs after it and before a second scenario text.
  Wav play(const std::string& scenario, const std::function<void(Engine&)>& then = {},
           const std::string& more = "") {
    std::ostringstream out, err;
    ScenarioRunner runner(engine_, out, err);
    registerScenarioCommands(runner);
    EXPECT_EQ(runner.runText(scenario, "heard.scn"), 0) << err.str();
    if (then) {
      then(engine_);
      EXPECT_EQ(runner.runText(more, "heard-more.scn"), 0) << err.str();
    }
    transcript_ = out.str();
    EXPECT_EQ(recorder_->finish(), "");
    std::optional<Wav> wav = readWav(file_.string());
    EXPECT_TRUE(wav) << "the recording is a WAV file";
    return wav.value_or(Wav{});
  }
  Engine& engine() { return engine_; }
  // The real times (seconds into the recording) at which `clip` started.
  std::vector<double> starts(const std::string& clip) const {
    std::vector<double> out;
    for (size_t at = transcript_.find("\"clip\":\"" + clip + "\""); at != std::string::npos;
         at = transcript_.find("\"clip\":\"" + clip + "\"", at + 1)) {
      size_t line = transcript_.rfind('\n', at);
      size_t real = transcript_.find("\"real\":", line == std::string::npos ? 0 : line);
      out.push_back(std::stod(transcript_.substr(real + 7)));
    }
    return out;
  }
  double started(const std::string& clip) const {
    std::vector<double> s = starts(clip);
    return s.empty() ? -1 : s.front();
  }

 private:
  static std::filesystem::path fileFor() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int runs = 0;
    return std::filesystem::temp_directory_path() /
           ("pm-heard-" + std::string(info->name()) + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(runs++) + ".wav");
  }
  Engine engine_;
  std::filesystem::path file_ = fileFor();
  std::unique_ptr<AudioRecorder> recorder_;
  std::string transcript_;
};

// Only the listed groups sound.
std::function<void(AudioMixer&)> only(std::initializer_list<AudioGroup> heard) {
  return [heard](AudioMixer& m) {
    for (int i = 0; i < kAudioGroups; ++i) {
      auto g = static_cast<AudioGroup>(i);
      m.setGroupLevel(g, std::find(heard.begin(), heard.end(), g) != heard.end() ? 1.0f : 0.0f);
    }
  };
}

// Mission `n` started from its scene, its objective read and closed, then `then`.
std::string onMission(int n, const std::string& then) {
  return "clear-settings\nsetting LevelNo " + std::to_string(n) +
         "\nstart\nload GamePlay\nframes 1\nwait 1.7\npress Objective/OK\n" + then;
}
// The form switched to the robot, paid for, and the switch played out.
const std::string kRobotForm = "wait 2.5\npress carUI/FormSwitch\npress RewardDialog/Button_Yes\nwait 6\n";

// Mission 1 with the car standing for 2 s, then driven at full throttle for 4 s, down the first
// street (before the first crossing's traffic).
const std::string kDrive = onMission(1, "wait 2\ncall MobileControls GasDown\nwait 4\n");
constexpr double kStandingFrom = 2.9, kStandingTo = 3.7;  // seconds into the recording
constexpr double kFullFrom = 6.9, kFullTo = 7.7;

TEST(HeardTest, DrivingAtSpeedRaisesTheEngineBandOverStandingStill) {
  GameRun run(only({AudioGroup::Vehicle}));
  Wav wav = run.play(kDrive);
  auto car = run.engine().findObjectOfType<CarController>();
  ASSERT_TRUE(car);
  EXPECT_GT(car->speedKmh(), 40) << "the car is at speed when measured";
  double standing = bandPower(wav.mono(kStandingFrom, kStandingTo), wav.rate, 20, 400);
  double driving = bandPower(wav.mono(kFullFrom, kFullTo), wav.rate, 20, 400);
  EXPECT_GT(standing, 1e-5) << "the engine idles audibly";
  EXPECT_GT(driving, 2 * standing);
}

TEST(HeardTest, AtFullThrottleTheEngineCarriesMoreOfTheLowBandThanTheSiren) {
  Wav engine = GameRun(only({AudioGroup::Vehicle})).play(kDrive);
  Wav siren = GameRun(only({AudioGroup::Siren})).play(kDrive);
  double engineLow = bandPower(engine.mono(kFullFrom, kFullTo), engine.rate, 20, 400);
  double sirenLow = bandPower(siren.mono(kFullFrom, kFullTo), siren.rate, 20, 400);
  double sirenAll = bandPower(siren.mono(kFullFrom, kFullTo), siren.rate, 20, 20000);
  EXPECT_GT(sirenAll, 1e-4) << "the siren is on";
  EXPECT_GT(engineLow, 4 * sirenLow);
  EXPECT_LT(rms(siren.mono(kFullFrom, kFullTo)), rms(engine.mono(kFullFrom, kFullTo)))
      << "the siren sits under the engine";
}

TEST(HeardTest, AMissileKillPutsEnergyBelow150Hz) {
  GameRun run(only({AudioGroup::Effects}));
  Wav wav = run.play(onMission(2, kRobotForm + R"(press robotUI/MissileBtn
frames 4
trigger Rocket L2_Enemy/RobotNPC/HitZone
wait 2
expect text Level-2Text "1/2"
)"));
  double launch = run.started("MissileLaunch"), kill = run.started("Explosion");
  ASSERT_GT(launch, 0);
  ASSERT_GT(kill, launch);
  double before = bandPower(wav.mono(launch - 1.0, launch), wav.rate, 20, 150);
  double after = bandPower(wav.mono(kill, kill + 1.0), wav.rate, 20, 150);
  EXPECT_GT(after, 1e-4);
  EXPECT_GT(after, 10 * before);
}

TEST(HeardTest, TheWalkingRobotsFootstepsKeepAnEvenBeat) {
  GameRun run(only({AudioGroup::Effects}));
  Wav wav = run.play(
      onMission(2, kRobotForm + "expect active WalkingRobot\n"),
      [](Engine& e) { e.extension<InputState>().setAxis("Vertical", 1); }, "wait 3\n");
  std::vector<double> steps = run.starts("RobotFootstep");
  ASSERT_GE(steps.size(), 6u) << "a step every 2 m at walking speed";
  std::vector<double> gaps;
  for (size_t i = 2; i < steps.size(); ++i) gaps.push_back(steps[i] - steps[i - 1]);  // from full speed on
  for (double gap : gaps) EXPECT_NEAR(gap, gaps.front(), 1.5 / 60) << "steps at an even pace";
  double at = steps[steps.size() / 2];
  EXPECT_GT(bandPower(wav.mono(at, at + 0.1), wav.rate, 20, 200),
            4 * bandPower(wav.mono(at - 0.12, at - 0.02), wav.rate, 20, 200))
      << "each step lands with a thud";
}

TEST(HeardTest, TheMenusHaveMusicAndNothingElseWhileIdle) {
  const char* menu = "start\nwait 3\n";
  Wav music = GameRun().play(menu);
  Wav without = GameRun(only({AudioGroup::Effects, AudioGroup::Vehicle, AudioGroup::Siren, AudioGroup::UI,
                              AudioGroup::Stinger}))
                    .play(menu);
  std::vector<float> heard = music.mono(0.5, 3);
  EXPECT_GT(rms(heard), 0.02);
  EXPECT_GT(bandPower(heard, music.rate, 30, 200), 1e-5) << "drums and bass";
  EXPECT_GT(bandPower(heard, music.rate, 400, 2000), 1e-5) << "a lead";
  EXPECT_LT(rms(without.mono(0.5, 3)), 1e-3);
}

TEST(HeardTest, TheWorldIsSilentWhileGameTimeStandsStillAndTheMusicGoesOn) {
  // The objective panel holds time for the first 1.7 s; then the car stands with its engine and
  // siren on; then the pause panel holds it for 2 s, and the game goes on.
  const std::string pause = onMission(1,
                                      "wait 3\npress carUI/Pause\nexpect active Pause_Dialouge_Box\nwait "
                                      "2\npress Pause_Dialouge_Box/Resume\nwait 1.5\n");
  Wav world = GameRun(only({AudioGroup::Effects, AudioGroup::Vehicle, AudioGroup::Siren})).play(pause);
  Wav music = GameRun(only({AudioGroup::Music})).play(pause);
  Wav calm = GameRun(only({AudioGroup::Music})).play(onMission(1, "wait 6.5\n"));
  const double ok = 2.0 / 60 + 1.7, paused = ok + 3;
  // (From 0.2 s: the scene's first frames run before the panel holds time.)
  EXPECT_LT(rms(world.mono(0.2, ok)), 1e-4) << "engine and siren silent under the objective panel";
  EXPECT_GT(rms(world.mono(ok + 0.5, paused)), 0.01) << "and heard once it is closed";
  EXPECT_LT(rms(world.mono(paused + 0.1, paused + 2)), 1e-4) << "silent while paused";
  EXPECT_GT(rms(world.mono(paused + 2.2, paused + 3.2)), 0.01) << "back after the pause";
  for (auto [from, to] : {std::pair{0.2, ok}, std::pair{paused + 0.2, paused + 1.8}}) {
    EXPECT_NEAR(rms(music.mono(from, to)) / rms(calm.mono(from, to)), 1.0, 0.05) << "the music goes on";
  }
}

TEST(HeardTest, TheServosAndAGunshotStandOutOfTheMusic) {
  const std::string fight =
      onMission(2, kRobotForm + "press robotUI/Gun\nwait 0.6\npress robotUI/Gun\nwait 0.6\n");
  GameRun all;
  Wav mix = all.play(fight);
  Wav music = GameRun(only({AudioGroup::Music})).play(fight);
  const double servo = all.started("TransformServo");
  ASSERT_GT(servo, 0);
  EXPECT_GT(rms(mix.mono(servo, servo + 2)), 2 * rms(music.mono(servo, servo + 2)))
      << "the transformation's servos come through the music";
  std::vector<double> shots = all.starts("GunShot");
  ASSERT_EQ(shots.size(), 2u);
  for (double shot : shots) {
    SCOPED_TRACE(shot);
    const double bed = peak(music.mono(shot, shot + 0.15));
    ASSERT_GT(bed, 0.005) << "the music plays";
    EXPECT_GT(peak(mix.mono(shot, shot + 0.15)), std::pow(10, 10.0 / 20) * bed);
  }
}

TEST(HeardTest, AWallCrashAt45MetresASecondIsLouderThanABumpAt5) {
  auto crash = [](float speed, const char* clip) {
    GameRun run(only({AudioGroup::Vehicle}));
    Wav wav = run.play(
        onMission(1, "wait 1\n"),
        [speed](Engine& e) {
          // From the crossing where mission 1 starts, across the corner into the face of a block.
          auto car = e.findObjectOfType<CarController>();
          Ref<Rigidbody> body = car->getComponent<Rigidbody>();
          // Set off from 4 m short of the wall, so the slow one gets there too.
          const Vec3 across = Vec3{20, 0, 12}.normalized();
          car->gameObject().setPosition(car->gameObject().position() + across * 11.5f);
          body->setVelocity(across * speed);
        },
        "wait 1.5\n");
    double at = run.started(clip);
    EXPECT_GT(at, 0) << clip << " at " << speed << " m/s";
    return at > 0 ? rms(wav.mono(at, at + 0.5)) : 0.0;
  };
  const double hard = crash(45, "CrashHeavy"), soft = crash(5, "CrashLight");
  EXPECT_GT(hard, std::pow(10, 6.0 / 20) * soft) << "at least 6 dB louder";
}

TEST(HeardTest, AMission10FightWithBlastsAndCrashesNeverReachesFullScale) {
  Wav wav = GameRun().play(
      onMission(10, kRobotForm + "press robotUI/MissileBtn\npress robotUI/Gun\nwait 0.1\n"),
      [](Engine& e) {
        // More blasts at once than a fight makes, right at the player's ears.
        Vec3 ear = e.findObjectOfType<AudioListener>()->gameObject().position();
        for (int i = 0; i < 6; ++i) playAt(e, AudioClip::create("Explosion", 1.5), ear);
        playAt(e, AudioClip::create("CrashHeavy", 1.4), ear);
      },
      "press robotUI/Gun\nwait 0.2\npress robotUI/Gun\nwait 1.5\n");
  const double loudest = std::max(peak(wav.left), peak(wav.right));
  EXPECT_GT(loudest, 0.7) << "loud enough to need the limiter";
  EXPECT_LT(loudest, 32767.0 / 32768) << "no sample at full scale";
}

}  // namespace
}  // namespace pm::test
