/*
 * Exercises scenario scripts at two levels: parseScenario turns text into word lists tagged with
 * source lines, or into a syntax error, and ScenarioRunner carries those lines out on an Engine.
 * The parser tests call the function directly. The runner tests share a fixture with a small Menu
 * scene whose Recorder writes to a journal, so a test can see which component a command reached. A
 * run gives 0 when its checks hold, 1 for a failed check or engine fault and 2 for a scenario it
 * cannot carry out. Engine state carries over between runs within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/engine/engine_assert.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/recorder.h"

namespace pm::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(ScenarioParser, WordsQuotesAndEscapes) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  // Runs of spaces and tabs separate words, and a trailing carriage return is dropped, so CRLF
  // text parses the same. Empty quotes still make a word: say "" gives two words, the second one
  // empty.
  std::vector<Case> cases = {
      {"wait 1.5", {"wait", "1.5"}},
      {"  expect   text  A/B  \"two words\"", {"expect", "text", "A/B", "two words"}},
      {R"(say "a \"quoted\" word" "back\\slash" "line\nbreak")",
       {"say", "a \"quoted\" word", "back\\slash", "line\nbreak"}},
      {"say \"\"", {"say", ""}},
      {"tabs\tsplit\twords\r", {"tabs", "split", "words"}},
  };
  for (const Case& c : cases) {
    ScenarioParse p = parseScenario(c.line);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScenarioLine>>(p)) << c.line;
    std::vector<std::string> got;
    // If the parser returned no lines, at(0) throws and the test fails instead of reading past the
    // end.
    for (auto& w : std::get<std::vector<ScenarioLine>>(p).at(0).words) got.push_back(w.text);
    EXPECT_EQ(got, c.words) << c.line;
  }
  auto p = std::get<std::vector<ScenarioLine>>(parseScenario("# comment\n\n  # indented comment\nstart\n"));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].line, 4);
}

TEST(ScenarioParser, SyntaxErrorsNameTheirLine) {
  for (std::string bad :
       {"start\n say \"open", "start\n say \"bad \\q escape\"", "start\n say \"glued\"word"}) {
    ScenarioParse p = parseScenario(bad);
    ASSERT_TRUE(std::holds_alternative<ScenarioSyntaxError>(p)) << bad;
    EXPECT_EQ(std::get<ScenarioSyntaxError>(p).line, 2);
  }
}

TEST(ScenarioParser, RepeatUnrollsNestedBlocksKeepingLineNumbers) {
  // Each outer pass gives one press and three frames, so two passes give 2 * (1 + 3) = 8 entries,
  // plus start and quit. The copies keep their source line, and the repeat and end lines leave no
  // entry.
  auto p = parseScenario("start\nrepeat 2\n press A\n repeat 3\n  frames 1\n end\nend\nquit\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScenarioLine>>(p));
  std::vector<std::string> got;
  for (auto& l : std::get<std::vector<ScenarioLine>>(p))
    got.push_back(l.words[0].text + "@" + std::to_string(l.line));
  EXPECT_EQ(got, (std::vector<std::string>{"start@1", "press@3", "frames@5", "frames@5", "frames@5",
                                           "press@3", "frames@5", "frames@5", "frames@5", "quit@8"}));
}

TEST(ScenarioParser, BadRepeatsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  // An unclosed repeat is reported at the repeat itself, not where the text ends. In the last case
  // the error names the middle block, where 1000 * 1000 already asks for a million lines, before
  // the outer repeat multiplies it again.
  std::vector<Case> cases = {
      {"start\nrepeat\nend", 2, "count"},
      {"start\nrepeat 0\nend", 2, "count"},
      {"start\nrepeat 2x\nend", 2, "count"},
      {"start\nrepeat 100001\nend", 2, "count"},
      {"start\nrepeat 3\n frames 1\n", 2, "without an end"},
      {"start\nend\n", 2, "without a repeat"},
      {"repeat 2\nend now\n", 2, "no words"},
      {"repeat 1000\n repeat 1000\n  repeat 1000\n   frames 1\n  end\n end\nend", 2, "more than"},
  };
  for (const Case& c : cases) {
    ScenarioParse p = parseScenario(c.text);
    ASSERT_TRUE(std::holds_alternative<ScenarioSyntaxError>(p)) << c.text;
    EXPECT_EQ(std::get<ScenarioSyntaxError>(p).line, c.line) << c.text;
    EXPECT_THAT(std::get<ScenarioSyntaxError>(p).message, HasSubstr(c.says)) << c.text;
  }
}

// SetUp only registers scene builders; the objects exist once a scenario's start line has loaded
// Menu.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.registerTag("Count");
    engine.registerScene("Menu", [&](Engine& e) {
      GameObject& canvas = e.createObject("Canvas");
      GameObject& panel = e.createObject("Panel", canvas.ref());
      GameObject& label = e.createObject("Label", panel.ref());
      label.addComponent<Text>().setText("ready");
      GameObject& go = e.createObject("Go", panel.ref());
      auto& rec = canvas.addComponent<Recorder>(journal, "C");
      rec.quietFrames = true;
      // The button sits on Go but its target is the recorder on Canvas, so a press of Go appears
      // in the journal as C.Ping.
      go.addComponent<Button>().bind(rec.self<Component>(), "Ping");
      GameObject& locked = e.createObject("Locked", panel.ref());
      locked.addComponent<Button>().interactable = false;
      // The false creates the object inactive, which lets tests check that such objects are still
      // found by path and can be switched on.
      e.createObject("Hidden", canvas.ref(), false).addComponent<Text>().setText("secret");
    });
    engine.registerScene("Other", [](Engine& e) { e.createObject("Elsewhere"); });
  }
  // Clears the text of both streams first, so a test reads only the latest run's output. The name
  // test.scn is what messages carry before the line number, as in test.scn:2:.
  int run(const std::string& text) {
    out.str("");
    err.str("");
    return runner.runText(text, "test.scn");
  }
  Engine engine;
  Journal journal;
  std::ostringstream out, err;
  // Declared after the engine and streams it is built from, because members are constructed in
  // declaration order and destroyed in reverse.
  ScenarioRunner runner{engine, out, err};
};

TEST_F(Runner, DrivesTheGameAndChecksWhatItSees) {
  // A result of 0 shows that the expect lines held. Commands that check nothing themselves, such
  // as press, call and show, are verified below through the journal and the transcript.
  EXPECT_EQ(run("start\n"
                "expect scene Menu\n"
                "expect text Canvas/Label ready\n"
                "expect inactive Hidden\n"
                "expect absent Nowhere\n"
                "press Panel/Go\n"
                "call Recorder Say \"hello there\"\n"
                "call Recorder Count 42\n"
                "setting LevelNo 3\n"
                "expect setting LevelNo 3\n"
                "expect count setting LevelNo 1\n"
                "set-active Hidden true\n"
                "expect active Canvas/Hidden\n"
                "place Go 1 2 3\n"
                "show Go\n"
                "state\n"
                "load Other\n"
                "frames 1\n"
                "expect scene Other\n"
                "expect errors 0\n"),
            0)
      << err.str();
  auto has = [&](const std::string& e) {
    return std::find(journal.events.begin(), journal.events.end(), e) != journal.events.end();
  };
  EXPECT_TRUE(has("C.Ping"));
  EXPECT_TRUE(has("C.Say:hello there"));
  EXPECT_TRUE(has("C.Count:42"));
  EXPECT_THAT(out.str(), HasSubstr(R"("kind":"show")"));
  // Compared as text: the position holds floating-point numbers and prints as 1.0, while the
  // integer setting prints as 3.
  EXPECT_THAT(out.str(), HasSubstr(R"("position":[1.0,2.0,3.0])"));
  EXPECT_THAT(out.str(), HasSubstr(R"("settings":{"LevelNo":3})"));
  // Every line of the transcript is one JSON object with the frame and both clocks.
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // parse throws on anything that is not JSON, so a stray plain-text line fails the test too.
    auto j = nlohmann::json::parse(line);
    EXPECT_TRUE(j.contains("frame") && j.contains("real") && j.contains("game") && j.contains("kind"))
        << line;
  }
}

TEST_F(Runner, WaitRunsSixtyFramesASecond) {
  EXPECT_EQ(run("start\nwait 1.5\n"), 0);
  // 1.5 seconds at 60 frames a second is 90 frames; start accounts for the one more.
  EXPECT_EQ(engine.frameCount(), 91u);
  EXPECT_NEAR(engine.realTime(), 91.0 / 60, 1e-9);
}

TEST_F(Runner, FailedCheckExitsOneWithFileAndLine) {
  struct Case {
    std::string text;
    std::string seen;
  };
  // The second field is text the message must contain, mostly the actual state: Label shows
  // "ready" where the check wanted nope.
  std::vector<Case> cases = {
      {"start\nexpect text Label nope\n", "\"ready\""},
      {"start\nexpect active Hidden\n", "inactive"},
      {"start\nexpect timescale 0\n", "1"},
      {"start\nexpect count log 3\n", "0"},
      {"start\npress Locked\n", "not interactable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text), 1) << c.text;
    EXPECT_THAT(err.str(), HasSubstr("test.scn:2:")) << c.text;
    EXPECT_THAT(err.str(), HasSubstr(c.seen)) << c.text;
  }
}

// Scene errors are for the scenario to check; an engine fault fails the run even when every
// check held.
TEST_F(Runner, AnEngineFaultFailsARunWhoseChecksAllHeld) {
  EXPECT_EQ(run("start\nwait 0.1\nexpect errors 0\n"), 0);
  engine.addHook(Engine::Hook::FrameEnd, [](double) { PM_ENGINE_ASSERT(false, "a broken invariant"); });
  // With no start line, this run continues on the same engine. The errors check still passes, so
  // the 1 comes from the fault alone.
  EXPECT_EQ(run("wait 0.1\nexpect errors 0\n"), 1);
  EXPECT_THAT(err.str(),
              AllOf(HasSubstr("test.scn: "), HasSubstr("engine fault in engine.hook: a broken invariant")));
}

TEST_F(Runner, BadScenarioExitsTwoBeforeRunningAnything) {
  // 4294967296 is 2^32, which cut to 32 bits becomes 0 and would match a count of zero.
  for (std::string text : {"start\nfly away\n", "start\nwait soon\n", "start\nsetting Key 1.5\n",
                           "start\nset-active Panel maybe\n", "start\nexpect wonders\n",
                           "start\nexpect scene\n", "start\n\"unterminated\n",
                           // Too large to count in frames or in the transcript: never a silent pass.
                           "start\nwait 1e300\n", "start\nframes 9223372036854775807\n",
                           "start\nexpect count http 4294967296\n", "start\nexpect errors 4294967296\n"}) {
    EXPECT_EQ(run(text), 2) << text;
    EXPECT_THAT(err.str(), HasSubstr("test.scn:2:")) << text;
    EXPECT_EQ(engine.frameCount(), 0u) << "the file is checked before its first line runs";
  }
  // Whether a path matches depends on the loaded scene, so this text passes the early check and
  // fails when press is reached. It still gives 2, unlike a failed expect.
  EXPECT_EQ(run("start\npress Nowhere/Go\n"), 2) << "no object for a path";
  EXPECT_EQ(run("call NoSuchClass Ping\n"), 2);
}

TEST_F(Runner, AFileThatIsNoScenarioIsRefusedWithAReason) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pm-scenario-files";
  // The folder name is fixed, so leftovers of an interrupted run are removed first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.scn") << "# only a comment\n\n";
  struct Case {
    std::string path;
    const char* says;
  };
  // /dev/zero never reaches an end, so it has to be refused by its kind and not by reading it.
  for (const Case& c : std::vector<Case>{{(dir / "empty.scn").string(), "no commands"},
                                         {dir.string(), "not a regular file"},
                                         {"/dev/zero", "not a regular file"},
                                         {(dir / "missing.scn").string(), "no such file"}}) {
    err.str("");
    EXPECT_EQ(runner.runFile(c.path), 2) << c.path;
    EXPECT_THAT(err.str(), HasSubstr(c.says)) << c.path;
  }
  // A pipe is read, up to the limit.
  const std::filesystem::path pipe = dir / "pipe.scn";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the writer needs a thread of its
  // own while runFile reads here.
  std::thread writer([&] { std::ofstream(pipe) << "start\nexpect scene Menu\n"; });
  err.str("");
  EXPECT_EQ(runner.runFile(pipe.string()), 0) << err.str();
  writer.join();
  std::filesystem::remove_all(dir);
}

TEST_F(Runner, PathsMatchAncestorsInOrderNotNecessarilyAdjacent) {
  ASSERT_EQ(run("start\n"), 0);
  // Panel lies between Canvas and Go and may be left out of the path; naming ancestors in the
  // wrong order, as below, matches nothing.
  EXPECT_EQ(runner.matches("Canvas/Go").size(), 1u);
  EXPECT_EQ(runner.matches("Canvas/Panel/Go").size(), 1u);
  EXPECT_EQ(runner.matches("Panel/Canvas/Go").size(), 0u);
  EXPECT_EQ(runner.matches("Hidden").size(), 1u) << "inactive objects are matched";
}

TEST_F(Runner, ShowAllPrintsEveryMatchInCreationOrderInactiveIncluded) {
  ASSERT_EQ(run("start\n"), 0);
  // The three objects share a name, so the x position tells them apart in the output.
  engine.createObject("Twin").setPosition({1, 0, 0});
  engine.createObject("Twin", {}, false).setPosition({2, 0, 0});
  engine.createObject("Twin").setPosition({3, 0, 0});
  runner.addShowFields([](const GameObject& g, nlohmann::json& f) { f["extra"] = g.name(); });
  // run clears the transcript, so what is parsed below comes from these two commands alone.
  ASSERT_EQ(run("show-all Twin\nshow-all NoSuchObject\n"), 0);
  std::vector<std::pair<float, bool>> seen;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e["kind"] != "show") continue;
    seen.push_back({e["position"][0].get<float>(), e["active"].get<bool>()});
    EXPECT_EQ(e["extra"], "Twin") << "later layers' fields are on the line";
  }
  EXPECT_EQ(seen, (std::vector<std::pair<float, bool>>{{1, true}, {2, false}, {3, true}}))
      << "nothing for a path that matches nothing";
}

TEST_F(Runner, ContactCommandsReachBothObjects) {
  ASSERT_EQ(run("start\n"), 0);
  GameObject& a = engine.createObject("CarA");
  GameObject& b = engine.createObject("Wall");
  a.addComponent<Recorder>(journal, "A").quietFrames = true;
  b.addComponent<Recorder>(journal, "B").quietFrames = true;
  // Discards whatever was recorded so far, so the next take holds the contacts alone.
  journal.take();
  EXPECT_EQ(run("trigger CarA Wall\ncollide CarA Wall 2.5\n"), 0) << err.str();
  // For each contact the object named first is told first, and each one receives the other's name.
  EXPECT_THAT(journal.take(), ::testing::ElementsAre("A.TriggerEnter:Wall", "B.TriggerEnter:CarA",
                                                     "A.Collision:Wall", "B.Collision:CarA"));
  b.setActive(false);
  EXPECT_EQ(run("trigger CarA Wall\n"), 1) << "a contact needs both objects active";
}

}  // namespace
}  // namespace pm::test
