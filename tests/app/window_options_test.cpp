// The window's options on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/options.h"

namespace pm::test {
namespace {

class WindowOptionsTest : public ::testing::Test {
 protected:
  // An empty configuration, so a player's own config file cannot leak in; one file per
  // test, since the tests run side by side.
  std::filesystem::path config =
      std::filesystem::temp_directory_path() /
      ("pm-window-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       ".json");
  void SetUp() override { std::ofstream(config) << "{}"; }
  void TearDown() override { std::filesystem::remove(config); }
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
  for (const char* size : {"800", "800x", "x600", "800x600x2", "10x10", "800X600", "800x600 "}) {
    EXPECT_NE(parse({"--window", size}).error.find("WIDTHxHEIGHT"), std::string::npos) << size;
  }
  EXPECT_NE(parse({"--vsync", "yes"}).error.find("on or off"), std::string::npos);
  for (const char* v : {"-1", "101", "50%", "loud", "7.5"}) {
    EXPECT_NE(parse({"--volume", v}).error.find("0 to 100"), std::string::npos) << v;
  }
}

TEST_F(WindowOptionsTest, TheWindowsOptionsAreKeptInTheConfigFileWithItsOtherSettings) {
  std::ofstream(config) << R"({"channel": "OPPO", "volume": "40", "debug-paths": "on"})";
  OptionsResult r = parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.volume, 40);
  EXPECT_TRUE(r.options.debugPaths);
  EXPECT_EQ(parse({"--volume", "70"}).options.volume, 70) << "the command line wins";

  r.options.window = "1024x600";
  r.options.fullscreen = true;
  r.options.volume = 25;
  ASSERT_EQ(saveWindowOptions(r.options), "");
  OptionsResult again = parse({});
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.options.window, "1024x600");
  EXPECT_TRUE(again.options.fullscreen);
  EXPECT_EQ(again.options.volume, 25);
  EXPECT_EQ(again.options.channel, "OPPO") << "other settings stay";
  EXPECT_TRUE(again.options.debugPaths);

  std::ofstream(config) << "not json";
  EXPECT_NE(saveWindowOptions(r.options), "") << "a file the player must mend is not overwritten";
  std::ifstream in(config);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "not json");
}

}  // namespace
}  // namespace pm::test
