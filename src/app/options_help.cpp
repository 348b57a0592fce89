// The option table as text for people: `--help` and the manual page's options section.
#include <sstream>

#include "app/options.h"

namespace pm {

namespace {
constexpr size_t kHelpColumn = 30;  // where the descriptions start in --help
constexpr size_t kHelpWidth = 100;

std::string synopsis(const OptionInfo& o) {
  std::string s = std::string("--") + o.name;
  if (*o.value) s += std::string(" ") + o.value;
  return s;
}

// Breaks text into lines of at most `width` characters at spaces (a longer word gets a line).
std::vector<std::string> wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// roff text: backslashes and hyphens written as roff escapes, and a line never starts with a
// control character.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}
}  // namespace

std::string usage() {
  std::string out = "Usage: patrolmech [options]\n";
  for (const OptionInfo& o : optionTable()) {
    std::string head = "  " + synopsis(o);
    std::vector<std::string> lines = wrap(o.help, kHelpWidth - kHelpColumn);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string left = i == 0 ? head : "";
      if (left.size() + 1 > kHelpColumn) {
        out += left + "\n";  // a long option name gets a line of its own
        left.clear();
      }
      out += left + std::string(kHelpColumn - left.size(), ' ') + lines[i] + "\n";
    }
  }
  out += "Exit codes: 0 success, 1 a scenario check failed, 2 bad command line or bad scenario.\n";
  return out;
}

std::string manPageOptions() {
  std::string out;
  for (const OptionInfo& o : optionTable()) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "text" + a temporary string.
    out += ".TP\n\\fB\\-\\-";
    out += roff(o.name);
    out += "\\fR";
    if (*o.value) {
      out += " \\fI";
      out += roff(o.value);
      out += "\\fR";
    }
    out += "\n";
    out += roff(o.help);
    out += "\n";
  }
  return out;
}

std::string fillManPage(const std::string& templateText, const std::string& version) {
  std::string out = templateText;
  replaceAll(out, "@VERSION@", version);
  replaceAll(out, "@OPTIONS@\n", manPageOptions());
  return out;
}

}  // namespace pm
