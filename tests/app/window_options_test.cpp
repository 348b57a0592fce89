// The window's options on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/options.h"

namespace pm::test {
namespace {

// Drives the option parser and the saver with a real file in the temporary directory. Every parse
// goes through a helper that appends that file's path, so arguments and stored settings meet in
// one result, whose error is empty on success. The tests cover values taken, values refused, a
// round trip through saving, and what becomes of a file that gives no settings. SetUp writes an
// empty JSON object, which a test may overwrite before it parses.
class WindowOptionsTest : public ::testing::Test {
 protected:
  // An empty configuration, so a player's own config file cannot leak in; one file per
  // test, since the tests run side by side.
  std::filesystem::path config =
      std::filesystem::temp_directory_path() /
      ("pm-window-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       ".json");
  void SetUp() override {
    // A run that was killed may have left files of this name, and an old .bad copy would push the
    // next one to .bad-2.
    TearDown();
    std::ofstream(config) << "{}";
  }
  void TearDown() override {
    // The empty suffix is the config file itself. Removing a path that does not exist is no error,
    // so a test that made no copies passes through too.
    for (const char* end : {"", ".bad", ".bad-2"}) std::filesystem::remove(config.string() + end);
  }
  OptionsResult parse(std::vector<std::string> args) {
    args.insert(args.end(), {"--config", config.string()});
    return parseOptions(args);
  }
};

TEST_F(WindowOptionsTest, SizeFullScreenAndVsyncAreRead) {
  auto r = parse({"--window", "800x600", "--fullscreen", "--vsync", "off"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.window, "800x600");
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_FALSE(r.options.vsync);
  EXPECT_TRUE(parse({}).options.vsync) << "vsync is on unless turned off";
}

TEST_F(WindowOptionsTest, AScenarioWithoutHeadlessRunsInTheWindow) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--scenario", "x.scn", "--window", "640x360"},
        std::vector<std::string>{"--scenario", "x.scn"}}) {
    OptionsResult r = parse(args);
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scenario, "x.scn");
  }
}

TEST_F(WindowOptionsTest, BadValuesGetAClearMessage) {
  // Each breaks the form in its own way, down to a capital X and a trailing space; 10x10 has the
  // right form but is refused with the same message.
  for (const char* size : {"800", "800x", "x600", "800x600x2", "10x10", "800X600", "800x600 "}) {
    EXPECT_NE(parse({"--window", size}).error.find("WIDTHxHEIGHT"), std::string::npos) << size;
  }
  EXPECT_NE(parse({"--vsync", "yes"}).error.find("on or off"), std::string::npos);
  for (const char* v : {"-1", "101", "50%", "loud", "7.5"}) {
    EXPECT_NE(parse({"--volume", v}).error.find("0 to 100"), std::string::npos) << v;
  }
  // 0.49 and 1.01 lie just outside the two ends. Ordered comparisons with nan are false, so a
  // check for too small or too large alone would let it in.
  for (const char* v : {"0.49", "1.01", "2", "-0.7", "nan", "inf", "0.75x", "half"}) {
    EXPECT_NE(parse({"--render-scale", v}).error.find("0.5 to 1.0"), std::string::npos) << v;
  }
}

TEST_F(WindowOptionsTest, TheRenderScaleIsReadWithinItsRange) {
  for (auto [text, scale] : {std::pair{"0.5", 0.5f}, {"1", 1.0f}, {"1.0", 1.0f}, {"0.8", 0.8f}}) {
    OptionsResult r = parse({"--render-scale", text});
    ASSERT_EQ(r.error, "") << text;
    EXPECT_EQ(r.options.renderScale, scale) << text;
  }
  EXPECT_FALSE(parse({}).options.renderScale) << "unset leaves the renderer's default";
}

TEST_F(WindowOptionsTest, TheWindowsOptionsAreKeptInTheConfigFileWithItsOtherSettings) {
  std::ofstream(config) << R"({"channel": "OPPO", "volume": "40", "debug-paths": "on"})";
  OptionsResult r = parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.volume, 40);
  EXPECT_TRUE(r.options.debugPaths);
  EXPECT_EQ(parse({"--volume", "70"}).options.volume, 70) << "the command line wins";

  // The channel and debug-paths are left alone, so the last two checks show that saving did not
  // drop them.
  r.options.window = "1024x600";
  r.options.fullscreen = true;
  r.options.volume = 25;
  ASSERT_EQ(saveWindowOptions(r.options), "");
  EXPECT_FALSE(parse({}).options.renderScale) << "a scale never set is not written";
  r.options.renderScale = 0.65f;
  ASSERT_EQ(saveWindowOptions(r.options), "");
  OptionsResult again = parse({});
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.options.window, "1024x600");
  EXPECT_TRUE(again.options.fullscreen);
  EXPECT_EQ(again.options.volume, 25);
  // 0.65 has no exact binary form, so the file must hold enough digits for the very same float to
  // come back.
  EXPECT_EQ(again.options.renderScale, 0.65f);
  EXPECT_EQ(again.options.channel, "OPPO") << "other settings stay";
  EXPECT_TRUE(again.options.debugPaths);
}

std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(WindowOptionsTest, SavingOverAFileThatGaveNothingKeepsWhatItHeld) {
  const std::string bad = config.string() + ".bad";
  Options o = parse({}).options;
  o.volume = 35;

  std::ofstream(config).flush();  // zero bytes: nothing worth keeping
  std::string notice;
  ASSERT_EQ(saveWindowOptions(o, &notice), "");
  EXPECT_EQ(notice, "");
  EXPECT_FALSE(std::filesystem::exists(bad));
  EXPECT_EQ(parse({}).options.volume, 35);
  EXPECT_EQ(parse({}).warning, "") << "written properly: " << contents(config);

  // Not JSON: the player may want it back, so it goes aside and is said so; a second one does
  // not replace the first.
  for (const std::string& kept : {bad, bad + "-2"}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // saving starts. It names the copy it should end up in, which would show a swap.
    std::ofstream(config) << "not json " << kept;
    ASSERT_EQ(saveWindowOptions(o, &notice), "");
    EXPECT_NE(notice.find("kept it as " + kept), std::string::npos) << notice;
    EXPECT_EQ(contents(kept), "not json " + kept);
    // The mask drops the set-id and sticky bits; what is left must be exactly 0600.
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "it may hold the client key";
    OptionsResult again = parse({});
    EXPECT_EQ(again.warning, "") << contents(config);
    EXPECT_EQ(again.options.volume, 35);
  }
  EXPECT_EQ(contents(bad), "not json " + bad);
}

}  // namespace
}  // namespace pm::test
