// Scenario text through the parser, and the runnable ones through the runner on a tiny engine.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>

#include "platform/engine/engine.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/ui/button.h"

namespace {

// Commands that may run for long or reach outside; their inputs stop at the parser.
bool slow(const pm::ScenarioLine& line) {
  const std::string& cmd = line.words.front().text;
  if (cmd == "sleep") return true;  // real time: `sleep 15` alone outlasts the fuzzer's time limit
  if (cmd == "wait" || cmd == "frames" || cmd == "host" || cmd == "spawn") {
    if (line.words.size() < 2) return false;
    auto n = pm::ScenarioRunner::number(line.words.back().text);
    return !n || *n > 50 || *n < -50 || cmd == "host" || cmd == "spawn";
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pm::ScenarioParse parsed = pm::parseScenario(text);
  auto* lines = std::get_if<std::vector<pm::ScenarioLine>>(&parsed);
  if (!lines) {
    const auto& e = std::get<pm::ScenarioSyntaxError>(parsed);
    if (e.message.empty() || e.line < 1) __builtin_trap();  // an error names its line and what
    return 0;
  }
  int previous = 0;
  for (const pm::ScenarioLine& line : *lines) {
    if (line.words.empty() || line.line <= previous) __builtin_trap();
    previous = line.line;
    if (slow(line)) return 0;
  }

  pm::Engine engine;
  engine.registerScene("Tiny", [](pm::Engine& e) {
    pm::GameObject& root = e.createObject("Root");
    e.createObject("Ok", root.ref()).addComponent<pm::Button>();
    e.createObject("Hidden", root.ref(), false);
  });
  std::ostringstream out, err;
  pm::ScenarioRunner runner(engine, out, err);
  const int rc = runner.runText(text, "fuzz.scn");
  if (rc < 0 || rc > 2) __builtin_trap();
  return 0;
}
