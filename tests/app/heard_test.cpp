// What a player hears, measured on the WAV recording of a scenario run of the whole game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "ads/channel/ad_empty.h"
#include "ads/mediation/s_ads.h"
#include "ads/mediation/s_ads_setting.h"
#include "ads/mediation/s_rewardedvideo.h"
#include "app/game.h"
#include "mission/level_managers.h"
#include "platform/audio/audio_recorder.h"
#include "platform/vehicle/car_controller.h"
#include "support/sound_analysis.h"
#include "traffic/s_traffic_manager.h"

namespace pm::test {
namespace {

void resetClassState() {
  AdEmpty::ResetClassState();
  LevelManagers::ResetClassState();
  S_Ads::ResetClassState();
  S_AdsSetting::ResetClassState();
  S_Rewardedvideo::ResetClassState();
  S_TrafficManager::ResetClassState();
}

// One run of the game from a scenario text, its sound recorded as --audio-file does.
class GameRun {
 public:
  explicit GameRun(const std::function<void(AudioMixer&)>& levels = {}) {
    resetClassState();
    registerGame(engine_, Options{});
    recorder_ = std::make_unique<AudioRecorder>(engine_, file_.string());
    if (levels) levels(recorder_->mixer());
  }
  ~GameRun() {
    recorder_.reset();
    std::filesystem::remove(file_);
    resetClassState();
  }

  // Runs the scenario; the recording can be read afterwards (the engine is still there to look at).
  Wav play(const std::string& scenario) {
    std::ostringstream out, err;
    ScenarioRunner runner(engine_, out, err);
    registerScenarioCommands(runner);
    EXPECT_EQ(runner.runText(scenario, "heard.scn"), 0) << err.str();
    EXPECT_EQ(recorder_->finish(), "");
    std::optional<Wav> wav = readWav(file_.string());
    EXPECT_TRUE(wav) << "the recording is a WAV file";
    return wav.value_or(Wav{});
  }
  Engine& engine() { return engine_; }

 private:
  static std::filesystem::path fileFor() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int runs = 0;
    return std::filesystem::temp_directory_path() /
           ("pm-heard-" + std::string(info->name()) + "-" + std::to_string(runs++) + ".wav");
  }
  Engine engine_;
  std::filesystem::path file_ = fileFor();
  std::unique_ptr<AudioRecorder> recorder_;
};

// Only the listed groups sound.
std::function<void(AudioMixer&)> only(std::initializer_list<AudioGroup> heard) {
  return [heard](AudioMixer& m) {
    for (AudioGroup g : {AudioGroup::Music, AudioGroup::Effects, AudioGroup::Siren, AudioGroup::UI}) {
      m.setGroupLevel(g, std::find(heard.begin(), heard.end(), g) != heard.end() ? 1.0f : 0.0f);
    }
  };
}

// Mission 1 started from its scene, the objective read and closed, the car standing for 2 s,
// then driven at full throttle for 4 s, down the first street (before the first crossing's traffic).
const char* kDrive = R"(clear-settings
setting LevelNo 1
start
load GamePlay
frames 1
wait 1.7
press Objective/OK
wait 2
call MobileControls GasDown
wait 4
)";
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
  printf("DBG standing %g driving %g speed %g\n", standing, driving, car->speedKmh());
}

TEST(HeardTest, AtFullThrottleTheEngineCarriesMoreOfTheLowBandThanTheSiren) {
  Wav engine = GameRun(only({AudioGroup::Effects})).play(kDrive);
  Wav siren = GameRun(only({AudioGroup::Siren})).play(kDrive);
  double engineLow = bandPower(engine.mono(kFullFrom, kFullTo), engine.rate, 20, 400);
  double sirenLow = bandPower(siren.mono(kFullFrom, kFullTo), siren.rate, 20, 400);
  double sirenAll = bandPower(siren.mono(kFullFrom, kFullTo), siren.rate, 20, 20000);
  EXPECT_GT(sirenAll, 1e-4) << "the siren is on";
  EXPECT_GT(engineLow, 4 * sirenLow);
  printf("DBG engineLow %g sirenLow %g sirenAll %g\n", engineLow, sirenLow, sirenAll);
}

}  // namespace
}  // namespace pm::test
