// Reads scenario files: one command per line, words separated by spaces, "#" comment lines, and
// double-quoted words that may hold spaces with the escapes \" \\ and \n. A "repeat N" line
// and its "end" enclose lines read N times (blocks nest); each copy keeps its line number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pm {

struct ScenarioWord {
  std::string text;
  bool quoted = false;
};

struct ScenarioLine {
  int line = 0;  // 1-based line number in the file
  std::vector<ScenarioWord> words;
};

struct ScenarioSyntaxError {
  int line = 0;
  std::string message;
};

using ScenarioParse = std::variant<std::vector<ScenarioLine>, ScenarioSyntaxError>;

ScenarioParse parseScenario(std::string_view text);

}  // namespace pm
