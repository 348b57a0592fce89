// The settings screen's values against the configuration file: a change is applied at once and
// kept, the next start reads it back, and bad values are refused with a reason.
#include "app/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/player_prefs.h"
#include "platform/audio/mix_settings.h"
#include "platform/engine/engine.h"
#include "platform/render/render_settings.h"

namespace pm::test {
namespace {

class PlayerSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path config =
      std::filesystem::temp_directory_path() /
      ("pm-player-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       ".json");
  // Neither setting is one these tests change through PlayerPrefs, so they show whether a save
  // keeps what it does not own. Opening the stream truncates the file, so calling this again
  // resets it.
  void SetUp() override { std::ofstream(config) << R"({"channel": "OPPO", "window": "800x600"})"; }
  void TearDown() override { std::filesystem::remove(config); }
  OptionsResult parse(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--config", config.string()});
    return parseOptions(args);
  }
  // Exceptions are turned off: text that does not parse gives a discarded value, and the checks on
  // it fail in the ordinary way.
  nlohmann::json file() {
    std::ifstream in(config);
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(PlayerSettingsTest, AChangeAppliesAtOnceAndSurvivesARestart) {
  OptionsResult r = parse();
  ASSERT_EQ(r.error, "");
  Engine engine;
  int applied = 0;
  connectPlayerSettings(engine, r.options, false, [&](const Options&) { ++applied; });
  const MixSettings& mix = engine.extension<MixSettings>();
  PlayerPrefs& p = engine.extension<PlayerPrefs>();
  p.setVolume(70);
  EXPECT_EQ(mix.masterVolume(), 70) << "every mixer follows the engine's mix";
  p.setMusicVolume(40);
  EXPECT_EQ(mix.musicVolume(), 40);
  p.setMuted(true);
  EXPECT_TRUE(mix.muted());
  p.setScheme(2);
  p.setTiltSensitivity(150);
  p.setLookSensitivity(75);
  p.setAimAssist(0);
  p.setShake(175);
  p.setLowDetail(true);
  EXPECT_TRUE(engine.extension<RenderSettings>().lowDetail) << "the explosions thin out at once";
  p.setRenderScale(60);
  EXPECT_FLOAT_EQ(engine.extension<RenderSettings>().scale(), 0.6f);
  // The ten setters above each changed a value and ran the callback once; this eleventh call
  // repeats 70 and must not, so the count stays at 10. A new value chosen above must differ from
  // its default, or the count comes out lower.
  p.setVolume(70);  // no change: nothing to apply or write
  EXPECT_EQ(applied, 10);

  nlohmann::json j = file();
  EXPECT_EQ(j["channel"], "OPPO") << "the file's other settings stay";
  EXPECT_EQ(j["window"], "800x600");
  EXPECT_EQ(j["volume"], "70");
  // Numbers are stored as text, the only form the parser takes from the file. The screen's 60
  // percent is written as the fraction "0.60", read back as 0.6 and shown as 60 again.
  EXPECT_EQ(j["render-scale"], "0.60");

  OptionsResult again = parse();
  ASSERT_EQ(again.error, "");
  const Options& o = again.options;
  EXPECT_EQ(o.volume, 70);
  EXPECT_EQ(o.musicVolume, 40);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.controlScheme, 2);
  EXPECT_EQ(o.tiltSensitivity, 150);
  EXPECT_EQ(o.lookSensitivity, 75);
  EXPECT_EQ(o.aimAssist, 0) << "off stays off";
  EXPECT_EQ(o.shake, 175);
  EXPECT_TRUE(o.lowDetail);
  ASSERT_TRUE(o.renderScale);
  EXPECT_FLOAT_EQ(*o.renderScale, 0.6f);
  // A second engine plays the next start: it shares nothing with the first but the options read
  // from the file.
  Engine next;
  Options copy = o;
  connectPlayerSettings(next, copy, false, nullptr);
  EXPECT_EQ(next.extension<PlayerPrefs>().scheme, 2) << "the screen starts from the file";
  EXPECT_EQ(next.extension<PlayerPrefs>().renderScale, 60);
}

// Test runs never write a player's file: a scenario keeps its settings in the file only when
// --config named it.
TEST_F(PlayerSettingsTest, AScenarioRunWritesOnlyAFileItWasGiven) {
  for (bool given : {false, true}) {
    // Writes the seed file anew, so each round starts without a volume.
    SetUp();
    OptionsResult r = parse();
    // parse() names the file with --config in both rounds. Overwriting the flag imitates a file
    // found in the usual place without touching the player's real one.
    r.options.configGiven = given;
    Engine engine;
    // True marks a scenario run. The callback is null although a change follows, so a missing one
    // has to be tolerated.
    connectPlayerSettings(engine, r.options, true, nullptr);
    engine.extension<PlayerPrefs>().setVolume(20);
    EXPECT_EQ(file().contains("volume"), given) << (given ? "given" : "the usual place");
  }
}

TEST_F(PlayerSettingsTest, ValuesOutOfRangeAreRefused) {
  struct Case {
    const char* option;
    const char* value;
  };
  // 201 and -1 lie one step outside 0 to 200. "1x" and "50%" start with a usable number, and "1e2"
  // would be 100 if read as a floating-point value; all three must be refused whole.
  for (Case c : {Case{"--control-scheme", "joystick"}, Case{"--tilt-sensitivity", "20"},
                 Case{"--look-sensitivity", "201"}, Case{"--render-scale", "0.4"},
                 Case{"--render-scale", "1x"}, Case{"--aim-assist", "201"}, Case{"--aim-assist", "-1"},
                 Case{"--shake", "50%"}, Case{"--shake", "1e2"}}) {
    SCOPED_TRACE(std::string(c.option) + " " + c.value);
    OptionsResult r = parse({c.option, c.value});
    // substr(2) drops the two dashes, so the check looks for the bare option name, such as
    // "shake".
    EXPECT_NE(r.error.find(std::string(c.option).substr(2)), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.value), std::string::npos) << "names what it refused: " << r.error;
  }
  EXPECT_EQ(parse({"--shake", "300"}).error, "--shake takes a whole number from 0 to 200, not \"300\"");
  for (const char* edge : {"0", "200"}) EXPECT_EQ(parse({"--aim-assist", edge}).error, "") << edge;
  // In the configuration file the same value is skipped with a word, and the game still starts.
  std::ofstream(config) << R"({"mute": "maybe", "shake": "loud"})";
  OptionsResult fromFile = parse();
  EXPECT_TRUE(fromFile.error.empty()) << fromFile.error;
  EXPECT_NE(fromFile.warning.find("mute"), std::string::npos) << fromFile.warning;
  EXPECT_NE(fromFile.warning.find("shake"), std::string::npos) << fromFile.warning;
  EXPECT_FALSE(fromFile.options.mute);
  // 100 is the default: the refused "loud" left it as it was.
  EXPECT_EQ(fromFile.options.shake, 100);
}

// Setters clamp where the parser refuses: a volume of 130 becomes 100 here, while an option out of
// range is an error. Scheme 5 ends at 2, the highest one.
TEST(PlayerPrefs, SettersClampToTheScreensRanges) {
  Engine engine;
  PlayerPrefs& p = engine.extension<PlayerPrefs>();
  p.setVolume(130);
  p.setTiltSensitivity(10);
  p.setRenderScale(200);
  p.setScheme(5);
  EXPECT_EQ(p.volume, 100);
  EXPECT_EQ(p.tiltSensitivity, PlayerPrefs::kSensitivityMin);
  EXPECT_EQ(p.renderScale, PlayerPrefs::kRenderScaleMax);
  EXPECT_EQ(p.scheme, 2);
}

}  // namespace
}  // namespace pm::test
