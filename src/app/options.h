// Command-line options of the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pm {

struct Options {
  bool headless = false;
  bool help = false;
  std::string scenario;
  std::string dataDir;
  std::optional<std::string> channel = "VIVO";  // what the desktop host reports; nothing for none
};

struct OptionsResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

OptionsResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace pm
