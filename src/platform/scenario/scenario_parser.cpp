/*
 * Turns scenario text into a flat list of commands in two passes: the first splits lines into
 * words and drops blank and comment lines, the second unrolls repeat blocks. A command reaches the
 * caller already copied as often as it is to run. The first error in either pass ends the parse
 * and is returned with its line number in place of the list.
 */
#include "platform/scenario/scenario_parser.h"

#include <charconv>

namespace pm {

namespace {
bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

constexpr long kMaxRepeat = 100000;
constexpr size_t kMaxExpandedLines = 100000;  // a bound on nested repeats, so a typo cannot eat memory

// A quoted "repeat" or "end" is not a block word. Needs a line with at least one word, which
// `parseScenario` ensures by dropping empty ones.
bool is(const ScenarioLine& line, std::string_view word) {
  return !line.words.front().quoted && line.words.front().text == word;
}

// Copies lines[at…] into out up to the "end" closing this block (or the file's end at depth 0),
// unrolling every "repeat N … end" inside it; at is left past the block.
std::optional<ScenarioSyntaxError> unroll(const std::vector<ScenarioLine>& lines, size_t& at, int opener,
                                          std::vector<ScenarioLine>& out) {
  while (at < lines.size()) {
    const ScenarioLine& line = lines[at++];
    if (is(line, "end")) {
      // Line numbers start at 1, so an `opener` of 0 marks the top level, where no block is open.
      if (opener == 0) return ScenarioSyntaxError{line.line, "end without a repeat"};
      if (line.words.size() != 1) return ScenarioSyntaxError{line.line, "end takes no words"};
      return std::nullopt;
    }
    if (!is(line, "repeat")) {
      out.push_back(line);
      continue;
    }
    long count = 0;
    const std::string& n = line.words.size() == 2 ? line.words[1].text : std::string();
    // The whole word must be a number: "3x" stops early and is refused, as is a count too large
    // for a long.
    auto [stop, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
    if (n.empty() || ec != std::errc() || stop != n.data() + n.size() || count < 1 || count > kMaxRepeat) {
      return ScenarioSyntaxError{line.line, "repeat takes a count from 1 to 100000"};
    }
    std::vector<ScenarioLine> body;
    // Inner blocks are flattened first, so `body` holds plain commands: "repeat 2" around "repeat
    // 3" around one line gives 3 lines here, then 6.
    if (auto error = unroll(lines, at, line.line, body)) return error;
    if (body.size() * static_cast<size_t>(count) > kMaxExpandedLines - out.size()) {
      return ScenarioSyntaxError{line.line, "repeat makes more than 100000 lines"};
    }
    for (long i = 0; i < count; ++i) out.insert(out.end(), body.begin(), body.end());
  }
  // Reported at the line that opened the block, not at the end of the file.
  if (opener != 0) return ScenarioSyntaxError{opener, "repeat without an end"};
  return std::nullopt;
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
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    ScenarioLine line{number, {}};
    size_t i = 0;
    while (true) {
      while (i < raw.size() && isSpace(raw[i])) ++i;
      if (i >= raw.size()) break;
      // A "#" starts a comment only as the line's first word; later it is an ordinary character.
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
        // Refuses "a"b, which would otherwise read as two words with no space between them.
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
  std::vector<ScenarioLine> unrolled;
  size_t at = 0;
  if (auto error = unroll(lines, at, 0, unrolled)) return *error;
  return unrolled;
}

}  // namespace pm
