// What a player hears, measured on the WAV recording of a scenario run of the whole game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/game.h"
#include "platform/audio/audio_recorder.h"
#include "platform/input/input_state.h"
#include "platform/vehicle/car_controller.h"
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
    // The process id too: test runs of other build trees share the temporary folder.
    return std::filesystem::temp_directory_path() /
           ("pm-heard-" + std::string(info->name()) + "-" + std::to_string(getpid()) + "-" +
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
    for (AudioGroup g : {AudioGroup::Music, AudioGroup::Effects, AudioGroup::Siren, AudioGroup::UI}) {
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
  GameRun run(only({AudioGroup::Effects}));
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
  Wav engine = GameRun(only({AudioGroup::Effects})).play(kDrive);
  Wav siren = GameRun(only({AudioGroup::Siren})).play(kDrive);
  double engineLow = bandPower(engine.mono(kFullFrom, kFullTo), engine.rate, 20, 400);
  double sirenLow = bandPower(siren.mono(kFullFrom, kFullTo), siren.rate, 20, 400);
  double sirenAll = bandPower(siren.mono(kFullFrom, kFullTo), siren.rate, 20, 20000);
  EXPECT_GT(sirenAll, 1e-4) << "the siren is on";
  EXPECT_GT(engineLow, 4 * sirenLow);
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
  Wav without = GameRun(only({AudioGroup::Effects, AudioGroup::Siren, AudioGroup::UI})).play(menu);
  std::vector<float> heard = music.mono(0.5, 3);
  EXPECT_GT(rms(heard), 0.02);
  EXPECT_GT(bandPower(heard, music.rate, 30, 200), 1e-5) << "drums and bass";
  EXPECT_GT(bandPower(heard, music.rate, 400, 2000), 1e-5) << "a lead";
  EXPECT_LT(rms(without.mono(0.5, 3)), 1e-3);
}

TEST(HeardTest, ThePausePanelDucksTheGameButNotTheMusic) {
  const std::string pause =
      onMission(1, "wait 3\npress carUI/Pause\nexpect active Pause_Dialouge_Box\nwait 2\n");
  GameRun game(only({AudioGroup::Effects}));
  Wav effects = game.play(pause);
  Wav music = GameRun(only({AudioGroup::Music})).play(pause);
  const double at = 1.0 / 60 * 2 + 1.7 + 3;  // the frame the pause was pressed
  auto ratio = [&](const Wav& w) {
    return rms(w.mono(at + 0.5, at + 1.5)) / rms(w.mono(at - 1.5, at - 0.5));
  };
  EXPECT_LT(ratio(effects), 0.5) << "the engine and the city go down";
  EXPECT_GT(ratio(effects), 0.1) << "but stay faintly there";
  EXPECT_NEAR(ratio(music), 1.0, 0.25);
}

}  // namespace
}  // namespace pm::test
