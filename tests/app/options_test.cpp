/*
 * Checks how command-line arguments and a JSON configuration file combine into one Options value,
 * and how that value is written back. The parsing tests pass an argument list to parseOptions and
 * read its three results: a bad argument fills error, while a file that exists but has unusable
 * contents fills only warning. The saving tests parse a file first, because the resulting Options
 * carries the path to save to, then change a field and call saveWindowOptions. Each test works on
 * real files, links and a FIFO in a folder of its own, removed afterwards.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config_write.h"

namespace pm::test {
namespace {

class OptionsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("pm-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Numbers the names handed out, so repeated config() calls in one test never overwrite each
  // other: config0.json, config1.json and so on. The link test draws from the same counter, so its
  // first case makes config0.json and link1.json.
  int files = 0;
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes the text as it is, valid JSON or not. The unnamed stream closes at the end of its
  // statement, so the contents are in the file before the path is returned.
  std::string config(const std::string& json) {
    auto p = dir / ("config" + std::to_string(files++) + ".json");
    std::ofstream(p) << json;
    return p.string();
  }
};

TEST_F(OptionsTest, CommandLineOverConfigFile) {
  std::string file =
      config(R"({"channel": "OPPO", "promo-base": "http://127.0.0.1:9000/", "mediation-app-id": "abc"})");
  // Here --config stands before --channel, in the last check of this test after it. The command
  // line wins both times, so it is the source of a value that counts and not its position.
  auto r = parseOptions({"--headless", "--scenario", "x.scn", "--config", file, "--channel", "MI"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.channel, "MI");
  EXPECT_EQ(r.options.promoBase, "http://127.0.0.1:9000") << "a trailing slash is dropped";
  EXPECT_EQ(r.options.mediationAppId, "abc");
  EXPECT_FALSE(r.options.mediationClientKey);
  EXPECT_EQ(r.options.promoPlatform, "android") << "a campaign path never ends in an empty part";
  // "none" leaves the channel empty: it overrides the file's OPPO and does not fall back to the
  // default VIVO.
  EXPECT_FALSE(parseOptions({"--channel", "none", "--config", file}).options.channel);
}

TEST_F(OptionsTest, FlagsSwitchesAndValuesFromTheTable) {
  // In the file a switch is text, "on" or "off"; on the command line its bare presence turns it
  // on.
  std::string file = config(R"({"debug-paths": "on", "fullscreen": "off"})");
  auto r =
      parseOptions({"--version", "-h", "--fullscreen", "--headless", "--detail", "low", "--config", file});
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

// Every channel of the table is one --channel takes and the help names, exactly as the host
// reports it; nothing else passes.
TEST_F(OptionsTest, ChannelsAreThoseOfTheChannelTable) {
  const std::string help = usage();
  // The names come from the table itself, so a new row is tested here without a change to this
  // test.
  for (const ChannelRow& c : channels()) {
    SCOPED_TRACE(c.name);
    auto r = parseOptions({"--channel", c.name});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.channel, c.name);
    EXPECT_NE(help.find(c.name), std::string::npos);
  }
  EXPECT_EQ(parseOptions({}).options.channel, "VIVO") << "the default channel";
  EXPECT_NE(help.find("VIVO (default)"), std::string::npos);
  // The trailing space must be refused: a name has to match whole, without trimming.
  EXPECT_NE(parseOptions({"--channel", "VIVO "}).error, "");
}

TEST_F(OptionsTest, BadInputGetsAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // 4294967360 is 2^32 + 64 and would become 64, the smallest accepted size, if cut to 32 bits;
  // 4294967346 is 2^32 + 50 and would pass as volume 50. "1280x720x" and "50%" catch a parser that
  // stops at the first character that is no digit, and "--versions" one that matches by prefix.
  std::vector<Case> cases = {
      {{"--fly"}, "unknown option"},
      {{"--audio-file", "x.wav"}, "needs --scenario"},
      {{"--music-volume", "101"}, "0 to 100"},
      {{"--scenario"}, "needs a value"},
      {{"--channel", "mi"}, "MI, VIVO, OPPO or none"},
      {{"--promo-base", "ftp://x"}, "http or https"},
      {{"--detail", "medium"}, "high or low"},
      {{"--config", "/nonexistent/pm.json"}, "not found"},
      // Digits past the int range must not wrap into the accepted range.
      {{"--window", "4294967360x720"}, "64 to 16384"},
      {{"--window", "1280x4294967360"}, "64 to 16384"},
      {{"--window", "1280x720x"}, "64 to 16384"},
      {{"--volume", "4294967346"}, "0 to 100"},
      {{"--volume", "50%"}, "0 to 100"},
      {{"--versions"}, "unknown option"},
  };
  for (const Case& c : cases) {
    auto r = parseOptions(c.args);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << ": " << r.error;
  }
}

TEST_F(OptionsTest, AConfigurationThatGivesNothingStartsTheGameWithTheDefaults) {
  struct Case {
    std::string text;
    const char* says;
  };
  // The array is valid JSON and still refused, since settings need an object. The text cut off
  // after "vol" has a complete channel before the break, yet the loop expects VIVO: nothing is
  // taken from a file that does not parse as a whole.
  const std::vector<Case> cases = {
      {"", "is empty; ignored it"},
      {" \n\t\r\n", "is empty; ignored it"},
      {"[1, 2]", "is not a JSON object; ignored it"},
      {R"({"channel": "OPPO", "vol)", "is not a JSON object; ignored it"},
      {"\x01\xff garbage", "is not a JSON object; ignored it"},
  };
  for (const Case& c : cases) {
    const std::string file = config(c.text);
    auto r = parseOptions({"--config", file, "--volume", "30"});
    EXPECT_EQ(r.error, "") << c.text;
    EXPECT_NE(r.warning.find(c.says), std::string::npos) << c.text << ": " << r.warning;
    EXPECT_NE(r.warning.find(file), std::string::npos) << "names the file: " << r.warning;
    EXPECT_EQ(r.options.volume, 30) << "the command line still counts";
    EXPECT_EQ(r.options.channel, "VIVO");
  }
  // An object without settings is a proper configuration, so unlike an empty file it gives no
  // warning.
  EXPECT_EQ(parseOptions({"--config", config("{}")}).warning, "");
}

// A newer version's keys, a value of the wrong type or a file that cannot be read never keep a
// desktop launch from opening its window: each is skipped with a message and the rest is used.
TEST_F(OptionsTest, AConfigurationProblemIsSkippedAndTheRestStillCounts) {
  // Opening a FIFO for reading normally blocks until something opens it for writing, so the file
  // type has to be checked first or this test would hang.
  const std::string fifo = (dir / "fifo.json").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // 2 << 20 is 2 MiB, twice the limit. The text is otherwise well-formed JSON, so only its size
  // can get it refused.
  const std::string big = config("{\"channel\": \"" + std::string(2 << 20, 'x') + "\"}");
  struct Case {
    std::string file;
    std::vector<std::string> says;
    bool keepsOppo = true;  // the file's good setting still counts
  };
  // The first seven files are readable and have one or two bad entries, so their OPPO must
  // survive. The last three are refused as a whole and leave the default. The value of 200 q's
  // must appear in the message as 80 of them and three dots.
  const std::vector<Case> cases = {
      {config(R"({"channel": "OPPO", "colour": "red", "render-depth": "9"})"),
       {"\"colour\"", "\"render-depth\"", "knows"}},
      {config(R"({"channel": "OPPO", "volume": 30})"), {"\"volume\"", "must be text"}},
      {config(R"({"channel": "OPPO", "version": "on"})"), {"\"version\""}},  // command-line only
      {config(R"({"channel": "OPPO", "volume": "loud"})"), {"0 to 100", "\"loud\""}},
      {config(R"({"channel": "OPPO", "font": "a\u0000b"})"), {"\"font\"", "NUL"}},
      {config("{\"channel\": \"OPPO\", \"detail\": \"" + std::string(200, 'q') + "\\n\\u001b[2J\"}"),
       {std::string(80, 'q') + "...", "high or low"}},
      {config(R"({"channel": "OPPO", "host": "x\u001b[31m"})"), {"x\\x1b[31m"}},
      {big, {"larger than 1 MiB"}, false},
      {fifo, {"not a regular file"}, false},
      {dir.string(), {"not a regular file"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = parseOptions({"--config", c.file});
    EXPECT_EQ(r.error, "");
    for (const std::string& said : c.says) EXPECT_NE(r.warning.find(said), std::string::npos) << r.warning;
    // A raw escape byte in a message could change the colours of a terminal or clear it, so it has
    // to be printed as the text \x1b.
    EXPECT_EQ(r.warning.find('\x1b'), std::string::npos) << "control bytes are escaped";
    EXPECT_LT(r.warning.size(), 600u) << "values are cut";
    EXPECT_EQ(r.options.channel, c.keepsOppo ? "OPPO" : "VIVO");
    EXPECT_EQ(r.options.font, "") << "a value with a NUL is refused, not cut";
  }
  // From the command line, the same bad value is still an error.
  EXPECT_NE(parseOptions({"--config", config(R"({"volume": "loud"})"), "--volume", "loud"}).error, "");
}

TEST_F(OptionsTest, TheDefaultConfigurationLeftEmptyIsIgnored) {
  const char* was = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards `was` serves only as
  // a null test, which tells an unset variable from one set to nothing.
  const std::string saved = was ? was : "";
  std::filesystem::create_directories(dir / "patrolmech");
  std::ofstream(dir / "patrolmech" / "config.json");  // zero bytes
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  auto r = parseOptions({});
  // The environment belongs to the whole process, so it is put back before anything else runs; a
  // later test would otherwise look into a folder that TearDown has removed.
  if (was)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(r.error, "");
  EXPECT_NE(r.warning.find("is empty"), std::string::npos) << r.warning;
  EXPECT_EQ(r.options.configFile, (dir / "patrolmech" / "config.json").string()) << "saved there later";
}

// A file that cannot be opened gives an empty string, so a comparison with the expected text fails
// instead of throwing.
std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_F(OptionsTest, AFailedWriteKeepsTheOldConfiguration) {
  const std::string good = R"({"channel": "OPPO", "promo-base": "http://127.0.0.1:9000"})";
  Options o = parseOptions({"--config", config(good)}).options;
  o.window = "1600x900";
  // A file-size limit fails writes the way a full disk does, from the first byte past it.
  struct rlimit was {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
  // limit returns an error that the save can report.
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = was;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again. 16 bytes is less than the configuration needs, so the save cannot complete.
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const std::string error = saveWindowOptions(o);
  // Limit and signal handler are restored before the checks, because test output sent to a file
  // would run into the same limit.
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, oldSignal);

  EXPECT_NE(error.find("cannot write configuration file"), std::string::npos) << error;
  EXPECT_EQ(contents(o.configFile), good);
  EXPECT_EQ(parseOptions({"--config", o.configFile}).error, "") << "the next start still reads it";
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

// A save killed between writing its temporary and renaming it leaves a private copy of the
// configuration (the client key with it); the next start removes it, not another instance's.
TEST_F(OptionsTest, TemporariesOfAKilledSaveAreRemovedAndFoldersArePrivate) {
  namespace fs = std::filesystem;
  const fs::path file = dir / "config.json";
  std::ofstream(file) << "{}";
  // Creates a file and sets its modification time back by `age`, as age is one of the things that
  // decide on removal.
  const auto make = [&](const std::string& name, std::chrono::minutes age) {
    std::ofstream(dir / name) << R"({"mediation-client-key": "k"})";
    fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
    return dir / name;
  };
  const fs::path stale = make("config.json.tmp-a1B2c3", std::chrono::minutes(30));
  const fs::path fresh = make("config.json.tmp-d4E5f6", std::chrono::minutes(0));
  const fs::path other = make("other.json.tmp-a1B2c3", std::chrono::minutes(30));
  const fs::path longer = make("config.json.tmp-a1B2c3-notes", std::chrono::minutes(30));
  // Only `stale` meets every condition. `fresh` may belong to a save still under way, `other`
  // belongs to a different configuration file, and `longer` has more after the suffix, so it is
  // not a temporary's name.
  removeStaleTemporaries(file.string());
  EXPECT_FALSE(fs::exists(stale));
  for (const fs::path& kept : {fresh, other, longer, file}) EXPECT_TRUE(fs::exists(kept)) << kept;

  // With no mask the folders get exactly the mode the code asks for; a mask such as 077 would hide
  // a mode that is too open.
  const mode_t old = umask(0);
  const std::string error = replaceFileAtomically((dir / "a" / "b" / "config.json").string(), "{}", true);
  umask(old);
  EXPECT_EQ(error, "");
  for (const fs::path& folder : {dir / "a", dir / "a" / "b"})
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
}

TEST_F(OptionsTest, RewritingKeepsTheLinkAndTheTargetsMode) {
  struct Case {
    std::string json;
    mode_t before, after;
  };
  const std::vector<Case> cases = {
      {R"({"mediation-client-key": "s3cret"})", 0600, 0600},
      {R"({"mediation-client-key": "s3cret"})", 0644, 0600},  // a credential is never left readable
      {R"({"channel": "MI"})", 0640, 0640},
  };
  for (const Case& c : cases) {
    const std::filesystem::path target = config(c.json);
    // Set explicitly, because the mode of a newly created file depends on the umask of whoever
    // runs the tests.
    ASSERT_EQ(chmod(target.c_str(), c.before), 0);
    const std::filesystem::path link = dir / ("link" + std::to_string(files++) + ".json");
    std::filesystem::create_symlink(target.filename(), link);  // relative, as people make them

    Options o = parseOptions({"--config", link.string()}).options;
    o.volume = 40;
    // Renaming a new file onto the link's own path would replace the link and leave the target
    // old, so the save has to find the target first. The target is relative to the link's folder,
    // not to the working directory.
    ASSERT_EQ(saveWindowOptions(o), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_NE(contents(target).find("\"volume\": \"40\""), std::string::npos) << contents(target);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.after) << c.json;
    EXPECT_EQ(parseOptions({"--config", link.string()}).options.volume, 40);
  }
}

}  // namespace
}  // namespace pm::test
