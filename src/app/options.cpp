#include "app/options.h"

namespace pm {

OptionsResult parseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      r.options.headless = true;
    } else if (a == "--help" || a == "-h") {
      r.options.help = true;
    } else if (a == "--scenario") {
      auto v = value("--scenario");
      if (!v) return r;
      r.options.scenario = *v;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return r;
      r.options.dataDir = *v;
    } else if (a == "--channel") {
      auto v = value("--channel");
      if (!v) return r;
      if (*v == "none") {
        r.options.channel.reset();
      } else if (*v == "MI" || *v == "VIVO" || *v == "OPPO") {
        r.options.channel = *v;
      } else {
        r.error = "--channel takes MI, VIVO, OPPO or none, not \"" + *v + "\"";
        return r;
      }
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  if (!r.options.scenario.empty() && !r.options.headless) r.error = "--scenario needs --headless";
  return r;
}

std::string usage() {
  return "Usage: patrolmech [options]\n"
         "  --headless          run without a window (needs --scenario)\n"
         "  --scenario FILE     run a scenario file and print its transcript as JSON lines\n"
         "  --data-dir DIR      keep stored settings in DIR (default: $PATROLMECH_DATA_DIR,\n"
         "                      else $XDG_DATA_HOME/patrolmech, else ~/.local/share/patrolmech)\n"
         "  --channel NAME      the app-store channel the desktop host reports: MI, VIVO (default),\n"
         "                      OPPO, or none\n"
         "  --help              show this help\n"
         "Exit codes: 0 success, 1 a scenario check failed, 2 bad command line or bad scenario.\n";
}

}  // namespace pm
