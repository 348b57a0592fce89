#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/options.h"

namespace pm::test {
namespace {

class OptionsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("pm-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  int files = 0;
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string config(const std::string& json) {
    auto p = dir / ("config" + std::to_string(files++) + ".json");
    std::ofstream(p) << json;
    return p.string();
  }
};

TEST_F(OptionsTest, CommandLineOverConfigFile) {
  std::string file = config(R"({"channel": "OPPO", "promo-base": "http://127.0.0.1:9000/", "mediation-app-id": "abc"})");
  auto r = parseOptions({"--headless", "--scenario", "x.scn", "--config", file, "--channel", "MI"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.channel, "MI");
  EXPECT_EQ(r.options.promoBase, "http://127.0.0.1:9000") << "a trailing slash is dropped";
  EXPECT_EQ(r.options.mediationAppId, "abc");
  EXPECT_FALSE(r.options.mediationClientKey);
  EXPECT_EQ(r.options.promoPlatform, "android") << "a campaign path never ends in an empty part";
  EXPECT_FALSE(parseOptions({"--channel", "none", "--config", file}).options.channel);
}

TEST_F(OptionsTest, FlagsSwitchesAndValuesFromTheTable) {
  std::string file = config(R"({"debug-paths": "on", "fullscreen": "off"})");
  auto r = parseOptions({"--version", "-h", "--fullscreen", "--headless", "--detail", "low", "--config", file});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.version);
  EXPECT_TRUE(r.options.help);
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.fullscreen) << "the command line's switch wins over the file's off";
  EXPECT_TRUE(r.options.debugPaths);
  EXPECT_TRUE(r.options.lowDetail);
  EXPECT_FALSE(parseOptions({}).options.lowDetail);
  EXPECT_FALSE(parseOptions({}).options.version);
}

TEST_F(OptionsTest, BadInputGetsAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  std::vector<Case> cases = {
      {{"--fly"}, "unknown option"},
      {{"--audio-file", "x.wav"}, "needs --scenario"},
      {{"--music-volume", "101"}, "0 to 100"},
      {{"--scenario"}, "needs a value"},
      {{"--channel", "mi"}, "MI, VIVO, OPPO or none"},
      {{"--promo-base", "ftp://x"}, "http or https"},
      {{"--detail", "medium"}, "high or low"},
      {{"--config", "/nonexistent/pm.json"}, "not found"},
      {{"--config", config("[1, 2]")}, "not a JSON object"},
      {{"--config", config(R"({"colour": "red"})")}, "unknown setting"},
      {{"--config", config(R"({"channel": 3})")}, "must be text"},
      {{"--config", config(R"({"version": "on"})")}, "unknown setting"},  // command-line only
      {{"--versions"}, "unknown option"},
  };
  for (const Case& c : cases) {
    auto r = parseOptions(c.args);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << ": " << r.error;
  }
}

}  // namespace
}  // namespace pm::test
