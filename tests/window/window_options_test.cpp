// The window's options on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"

namespace pm::test {
namespace {

// Feeds argument lists to parseOptions and checks the options or the error text that come back.
// For each test, SetUp writes an empty JSON object to a file named after that test, parse points
// the parser at it, and TearDown deletes it.
class WindowOptionsTest : public ::testing::Test {
 protected:
  // An empty configuration, so a player's own config file cannot leak in; one file per
  // test, since the tests run side by side.
  std::filesystem::path config =
      std::filesystem::temp_directory_path() /
      ("pm-window-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
  void SetUp() override { std::ofstream(config) << "{}"; }
  void TearDown() override { std::filesystem::remove(config); }
  OptionsResult parse(std::vector<std::string> args) {
    // Added after the test's own arguments, so each list a test passes must be complete, with no
    // option still waiting for its value.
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
  // A parse with no window arguments shows the default, so the false above must come from "--vsync
  // off".
  EXPECT_TRUE(parse({}).options.vsync) << "vsync is on unless turned off";
}

TEST_F(WindowOptionsTest, AScenarioWithoutHeadlessRunsInTheWindow) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--scenario", "x.scn", "--window", "640x360"},
                                        std::vector<std::string>{"--scenario", "x.scn"}}) {
    OptionsResult r = parse(args);
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scenario, "x.scn");
  }
}

TEST_F(WindowOptionsTest, BadValuesGetAClearMessage) {
  // "10x10" has the right shape and must still be refused; the capital X and the trailing space
  // show that the match is strict.
  for (const char* size : {"800", "800x", "x600", "800x600x2", "10x10", "800X600", "800x600 "}) {
    EXPECT_NE(parse({"--window", size}).error.find("WIDTHxHEIGHT"), std::string::npos) << size;
  }
  EXPECT_NE(parse({"--vsync", "yes"}).error.find("on or off"), std::string::npos);
}

}  // namespace
}  // namespace pm::test
