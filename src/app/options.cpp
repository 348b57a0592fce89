#include "app/options.h"

#include "app/config_write.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pm {

namespace {
const std::set<std::string> kValueOptions = {"scenario",       "data-dir",         "channel",
                                             "promo-base",     "promo-platform",   "mediation-app-id",
                                             "mediation-client-key", "config",
                                             "host",           "host-classpath",   "host-class",
                                             "window",         "vsync",            "volume",
                                             "fullscreen",     "debug-paths",      "font"};
// Switches: a bare flag on the command line, "on" or "off" in the configuration file.
const std::set<std::string> kSwitches = {"fullscreen", "debug-paths"};

std::filesystem::path defaultConfigFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "patrolmech" / "config.json";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "patrolmech" / "config.json";
  }
  return {};
}

// A configuration is a few lines; anything that is not a regular file of modest size (a device,
// a folder) is refused before it is read.
constexpr std::uintmax_t kConfigMaxBytes = 1 << 20;

std::string readSmallFile(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "configuration file " + file.string() + " is not a regular file";
  if (std::filesystem::file_size(file, ec) > kConfigMaxBytes || ec)
    return "configuration file " + file.string() + " is larger than 1 MiB";
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  if (!in) return "cannot read configuration file " + file.string();
  text = all.str();
  return "";
}

// A whole decimal number in [lo, hi] and nothing else; out-of-range digits never wrap around.
bool wholeNumber(std::string_view text, int lo, int hi, int& out) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || n < lo || n > hi) return false;
  out = n;
  return true;
}

// Adds the file's values for options the command line did not give. Returns an error or "".
std::string readConfig(const std::filesystem::path& file, bool required, std::map<std::string, std::string>& values) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return required ? "configuration file " + file.string() + " not found" : "";
  std::string text;
  if (std::string error = readSmallFile(file, text); !error.empty()) return error;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "configuration file " + file.string() + " is not a JSON object";
  for (auto& [key, value] : j.items()) {
    if (!kValueOptions.count(key) || key == "config") {
      return "configuration file " + file.string() + ": unknown setting \"" + key + "\"";
    }
    if (!value.is_string()) return "configuration file " + file.string() + ": \"" + key + "\" must be text";
    values.emplace(key, value.get<std::string>());  // the command line wins
  }
  return "";
}
}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  std::map<std::string, std::string> values;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      r.options.headless = true;
    } else if (a.rfind("--", 0) == 0 && kSwitches.count(a.substr(2))) {
      values[a.substr(2)] = "on";
    } else if (a == "--help" || a == "-h") {
      r.options.help = true;
    } else if (a.rfind("--", 0) == 0 && kValueOptions.count(a.substr(2))) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = a + " needs a value";
        return r;
      }
      values[a.substr(2)] = args[++i];
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  bool explicitConfig = values.count("config") > 0;
  std::filesystem::path config = explicitConfig ? std::filesystem::path(values["config"]) : defaultConfigFile();
  r.options.configFile = config.string();
  if (!config.empty()) {
    r.error = readConfig(config, explicitConfig, values);
    if (!r.error.empty()) return r;
  }

  Options& o = r.options;
  auto take = [&](const char* key) -> std::optional<std::string> {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  if (auto v = take("scenario")) o.scenario = *v;
  if (auto v = take("data-dir")) o.dataDir = *v;
  if (auto v = take("channel")) {
    if (*v == "none") {
      o.channel.reset();
    } else if (*v == "MI" || *v == "VIVO" || *v == "OPPO") {
      o.channel = *v;
    } else {
      r.error = "--channel takes MI, VIVO, OPPO or none, not \"" + *v + "\"";
      return r;
    }
  }
  if (auto v = take("promo-base")) {
    if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
      r.error = "--promo-base must be an http or https address, not \"" + *v + "\"";
      return r;
    }
    while (!v->empty() && v->back() == '/') v->pop_back();
    o.promoBase = *v;
  }
  if (auto v = take("promo-platform")) o.promoPlatform = *v;
  if (auto v = take("host")) {
    if (*v != "desktop" && *v != "jni") {
      r.error = "--host takes desktop or jni, not \"" + *v + "\"";
      return r;
    }
    o.host = *v;
  }
  if (auto v = take("host-classpath")) o.hostClasspath = *v;
  if (auto v = take("host-class")) o.hostClass = *v;
  o.mediationAppId = take("mediation-app-id");
  o.mediationClientKey = take("mediation-client-key");
  if (auto v = take("window")) {
    int w = 0, h = 0;
    const size_t x = v->find('x');
    if (x == std::string::npos || !wholeNumber(std::string_view(*v).substr(0, x), 64, 16384, w) ||
        !wholeNumber(std::string_view(*v).substr(x + 1), 64, 16384, h)) {
      r.error = "--window takes WIDTHxHEIGHT (64 to 16384 each), not \"" + *v + "\"";
      return r;
    }
    o.window = *v;
  }
  if (auto v = take("vsync")) {
    if (*v != "on" && *v != "off") {
      r.error = "--vsync takes on or off, not \"" + *v + "\"";
      return r;
    }
    o.vsync = *v == "on";
  }
  for (const char* key : {"fullscreen", "debug-paths"}) {
    if (auto v = take(key)) {
      if (*v != "on" && *v != "off") {
        r.error = std::string(key) + " takes on or off, not \"" + *v + "\"";
        return r;
      }
      (std::string(key) == "fullscreen" ? o.fullscreen : o.debugPaths) = *v == "on";
    }
  }
  if (auto v = take("font")) o.font = *v;
  if (auto v = take("volume")) {
    int n = -1;
    if (!wholeNumber(*v, 0, 100, n)) {
      r.error = "--volume takes a whole number from 0 to 100, not \"" + *v + "\"";
      return r;
    }
    o.volume = n;
  }
  return r;
}

std::string saveWindowOptions(const Options& o) {
  if (o.configFile.empty()) return "no place for a configuration file (no HOME)";
  std::filesystem::path file(o.configFile);
  nlohmann::json j = nlohmann::json::object();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string text;
    if (std::string error = readSmallFile(file, text); !error.empty()) return error;
    j = nlohmann::json::parse(text, nullptr, false);
    // A file we could not read is the player's to mend; never overwrite it.
    if (j.is_discarded() || !j.is_object()) return "configuration file " + file.string() + " is not a JSON object";
  }
  if (!o.window.empty()) j["window"] = o.window;
  j["fullscreen"] = o.fullscreen ? "on" : "off";
  j["vsync"] = o.vsync ? "on" : "off";
  j["volume"] = std::to_string(o.volume);
  return replaceFileAtomically(file.string(), j.dump(2) + "\n", j.contains("mediation-client-key"));
}

std::string usage() {
  return "Usage: patrolmech [options]\n"
         "  --headless                  run without a window (needs --scenario)\n"
         "  --scenario FILE             run a scenario file and print its transcript as JSON lines\n"
         "  --data-dir DIR              keep stored settings in DIR (default: $PATROLMECH_DATA_DIR,\n"
         "                              else $XDG_DATA_HOME/patrolmech, else ~/.local/share/patrolmech)\n"
         "  --channel NAME              the app-store channel the desktop host reports: MI, VIVO\n"
         "                              (default), OPPO, or none\n"
         "  --promo-base URL            the cross-promotion server (none: the promotion stays hidden)\n"
         "  --promo-platform NAME       the platform name sent to it (default android)\n"
         "  --mediation-app-id ID       the mediation service's application id\n"
         "  --mediation-client-key KEY  the mediation service's client key\n"
         "  --host desktop|jni          the host activity: the desktop stand-in (default) or a Java\n"
         "                              host in an embedded JVM\n"
         "  --host-classpath DIR        with jni: where the Java host's classes are\n"
         "  --host-class NAME           with jni: the player class that holds the activity\n"
         "  --window WxH                the window's size (default 1280x720); with --scenario, runs\n"
         "                              the scenario in the window\n"
         "  --fullscreen                a full-screen window\n"
         "  --vsync on|off              wait for the display's refresh (default on)\n"
         "  --volume 0-100              the sound's volume (default 100)\n"
         "  --debug-paths               draw the traffic's waypoint curves\n"
         "  --font FILE                 the labels' font (default: PATROLMECH_FONT, else the CJK\n"
         "                              fonts of fonts-wqy-microhei or fonts-noto-cjk)\n"
         "  --config FILE               a JSON object with defaults for the options above\n"
         "                              (default: ~/.config/patrolmech/config.json when it exists)\n"
         "  --help                      show this help\n"
         "Exit codes: 0 success, 1 a scenario check failed, 2 bad command line or bad scenario.\n";
}

}  // namespace pm
