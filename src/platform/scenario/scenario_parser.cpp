/*
 * Splits scenario text into numbered lines of words, or stops at the first syntax error and
 * returns it with its line number. Blank and comment lines are left out of the result but still
 * counted, so the numbers match the text. Quotes allow spaces, escapes and empty words, and the
 * quoted flag tells such a word from a bare one.
 */
#include "platform/scenario/scenario_parser.h"

namespace pm {

namespace {
bool isSpace(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

ScenarioParse parseScenario(std::string_view text) {
  std::vector<ScenarioLine> lines;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    // Steps over the newline; after a last line without one this passes the text's size, which
    // ends the loop.
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    ScenarioLine line{number, {}};
    size_t i = 0;
    while (true) {
      while (i < raw.size() && isSpace(raw[i])) ++i;
      if (i >= raw.size()) break;
      // Only before the first word: in `say #1` the second word is kept as #1.
      if (line.words.empty() && raw[i] == '#') break;  // a comment line
      ScenarioWord word;
      if (raw[i] == '"') {
        word.quoted = true;
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char c = raw[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c != '\\') {
            word.text += c;
            continue;
          }
          if (i >= raw.size()) return ScenarioSyntaxError{number, "a backslash ends the line inside quotes"};
          char e = raw[i++];
          if (e == '"' || e == '\\') {
            word.text += e;
          } else if (e == 'n') {
            word.text += '\n';
          } else {
            return ScenarioSyntaxError{number, std::string("unknown escape \\") + e + " inside quotes"};
          }
        }
        if (!closed) return ScenarioSyntaxError{number, "unterminated quoted word"};
        // Text such as "a"b is refused instead of being read as one word or two.
        if (i < raw.size() && !isSpace(raw[i])) {
          return ScenarioSyntaxError{number, "a quoted word must be followed by a space"};
        }
      } else {
        while (i < raw.size() && !isSpace(raw[i])) word.text += raw[i++];
      }
      line.words.push_back(std::move(word));
    }
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pm
