/*
 * Turns the command line and a JSON configuration file into Options, and writes settings back to
 * that file. parseOptions gathers both sources into one map of strings, command line first, and
 * then interprets the map, so the same checks serve both. A bad value ends parsing with an error
 * if it was typed and becomes a warning if it came from the file. optionTable defines the names
 * for both sources. Saving rereads the file, changes only its own keys and replaces the file
 * whole.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "app/config_write.h"
#include "game/ads/channel/channels.h"
#include "game/player_prefs.h"
#include "platform/engine/parse_number.h"

namespace pm {

namespace {
// The table is given this text's c_str(), which stays valid because the string is static.
const std::string& channelHelp() {
  static const std::string text = [] {
    std::string t = "the app-store channel the desktop host reports: ";
    t.append(channelList(true)).append(", or none");
    return t;
  }();
  return text;
}
}  // namespace

// The kind sets how an option is read. A Flag takes no value and is refused in the configuration
// file. A Switch takes none on the command line but is on or off in the file. A Value consumes the
// next argument; vsync is one so that it can be turned off from the command line.
const std::vector<OptionInfo>& optionTable() {
  using K = OptionKind;
  static const std::vector<OptionInfo> table = {
      {"headless", "", K::Flag, "run without a window (needs --scenario)"},
      {"scenario", "FILE", K::Value,
       "run a scenario file and print its transcript as JSON lines; without --headless it runs drawn in the "
       "window, at the headless fixed frame"},
      {"data-dir", "DIR", K::Value,
       "keep stored settings in DIR (default: $PATROLMECH_DATA_DIR, else $XDG_DATA_HOME/patrolmech, else "
       "~/.local/share/patrolmech)"},
      {"channel", "NAME", K::Value, channelHelp().c_str()},
      {"promo-base", "URL", K::Value, "the cross-promotion server (none: the promotion stays hidden)"},
      {"promo-platform", "NAME", K::Value, "the platform name sent to it (default android)"},
      {"http-timeout", "SECONDS", K::Value,
       "give up on a request to it after SECONDS, 1 to 300 (default 30; connecting at most 10 of them)"},
      {"mediation-app-id", "ID", K::Value, "the mediation service's application id"},
      {"mediation-client-key", "KEY", K::Value, "the mediation service's client key"},
      {"host", "desktop|jni", K::Value,
       "the host activity: the desktop stand-in (default) or a Java host in an embedded JVM"},
      {"host-classpath", "DIR", K::Value,
       "with jni: where the Java host's classes are (default: the game's patrolmech-host.jar)"},
      {"host-class", "NAME", K::Value,
       "with jni: the player class that holds the activity (default com.patrolmech.host.DesktopPlayer)"},
      {"window", "WxH", K::Value, "the window's size (default 1280x720)"},
      {"fullscreen", "", K::Switch, "a full-screen window"},
      {"vsync", "on|off", K::Value, "wait for the display's refresh between frames (default on)"},
      {"volume", "0-100", K::Value, "the sound's volume (default 100)"},
      {"detail", "high|low", K::Value,
       "how much the 3D scene draws: high (default: sun shadows, fog) or low (no shadows, no fog, coarse "
       "round shapes, no street furniture) for slow machines"},
      {"render-scale", "0.5-1.0", K::Value,
       "the 3D scene's resolution against the window's, per side (default 1.0), stretched over the "
       "window with filtering; the labels and buttons always draw at the window's own"},
      {"music-volume", "0-100", K::Value, "the music's volume against its usual level (default 100)"},
      {"mute", "", K::Switch, "start with the sound muted"},
      {"control-scheme", "buttons|tilt|wheel", K::Value,
       "how the car steers by touch: the left and right buttons (default), the device's tilt, or a wheel"},
      {"tilt-sensitivity", "50-200", K::Value, "how far the car steers for a tilt, in percent (default 100)"},
      {"look-sensitivity", "50-200", K::Value,
       "how fast the robot turns for a drag, in percent (default 100)"},
      {"audio-file", "FILE.wav", K::Value,
       "with --scenario (headless or drawn): mix the run's sound at its fixed frame into a 16-bit stereo WAV "
       "file instead of a device"},
      {"debug-paths", "", K::Switch, "draw the traffic's waypoint curves and zone"},
      {"font", "FILE", K::Value,
       "the labels' font (default: $PATROLMECH_FONT, else the CJK fonts of fonts-wqy-microhei or "
       "fonts-noto-cjk)"},
      {"config", "FILE", K::Value,
       "a JSON object with defaults for the options above (default: $XDG_CONFIG_HOME/patrolmech/config.json, "
       "else ~/.config/patrolmech/config.json, when it exists)"},
      {"version", "", K::Flag, "print the version and exit"},
      {"help", "", K::Flag, "show this help (also -h)"},
  };
  return table;
}

namespace {
const OptionInfo* findOption(const std::string& arg) {
  if (arg.rfind("--", 0) != 0) return nullptr;
  for (const OptionInfo& o : optionTable()) {
    // Compares everything after the dashes, so neither --vol nor --volume=5 matches volume. The
    // pointer stays valid because the table is static.
    if (arg.compare(2, std::string::npos, o.name) == 0) return &o;
  }
  return nullptr;
}

// A relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the path is
// empty: parseOptions then reads no file and updateConfig refuses to save.
std::filesystem::path defaultConfigFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
      xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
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
  if (!std::filesystem::is_regular_file(file, ec))
    return "configuration file " + file.string() + " is not a regular file";
  // The size is queried before ec is tested, so a failed query is refused here too.
  if (std::filesystem::file_size(file, ec) > kConfigMaxBytes || ec)
    return "configuration file " + file.string() + " is larger than 1 MiB";
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  // Tests the input stream, not the string stream: copying an empty file sets the fail bit on the
  // latter, and an empty file has to get through to the blank check.
  if (!in) return "cannot read configuration file " + file.string();
  text = all.str();
  return "";
}

// A whole decimal number in [lo, hi] and nothing else; out-of-range digits never wrap around.
bool wholeNumber(std::string_view text, int lo, int hi, int& out) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops at the first character it cannot use, so the end test is what refuses 12abc.
  // Digits too large for an int come back as an error, and out keeps its old value on every
  // failure.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || n < lo || n > hi) return false;
  out = n;
  return true;
}

// A decimal number in [lo, hi] and nothing else.
bool decimalNumber(std::string_view text, double lo, double hi, double& out) {
  std::optional<double> v = parseDecimal(text);
  // Phrased as a negated range test so that a NaN, for which both comparisons are false, would be
  // refused too.
  if (!v || !(*v >= lo && *v <= hi)) return false;
  out = *v;
  return true;
}

// An older writer could leave the file empty: that is no configuration, not a damaged one.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool jsonObject(const nlohmann::json& j) {
  // Parsing with exceptions off yields a discarded value for malformed text, which is why that is
  // tested as well as the type.
  return !j.is_discarded() && j.is_object();
}

// A value as messages show it: at most 80 characters, control and non-ASCII bytes escaped, so a
// file of any content gives one readable line.
std::string shownValue(std::string_view text) {
  constexpr size_t kShown = 80;
  std::string out;
  // The limit counts input bytes, so the result can be longer: a newline is one byte here and
  // comes out as the four characters \x0a.
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and print as long sign-extended
    // hex without this cast.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) out += "...";
  return out;
}

// Adds the file's values for options the command line did not give. What the file holds that
// this version cannot use (the whole file when it is not a small JSON object; else a key it does
// not know, or a value that is not text) is skipped with one message each: a damaged or newer
// file must not keep the game from starting. Returns an error (only a missing --config FILE) or "".
std::string readConfig(const std::filesystem::path& file, bool required,
                       std::map<std::string, std::string>& values, std::set<std::string>& fromFile,
                       std::vector<std::string>& warnings) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    return required ? "configuration file " + file.string() + " not found" : "";
  std::string text;
  if (std::string error = readSmallFile(file, text); !error.empty()) {
    warnings.push_back(error + "; ignored it and started with the defaults");
    return "";
  }
  if (blank(text)) {
    warnings.push_back("configuration file " + file.string() + " is empty; ignored it");
    return "";
  }
  // The last argument turns exceptions off, so malformed text reaches the check below as a
  // discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!jsonObject(j)) {
    warnings.push_back(
        "configuration file " + file.string() +
        " is not a JSON object; ignored it and started with the defaults (the next save keeps it as " +
        file.string() + ".bad)");
    return "";
  }
  const auto skip = [&](const std::string& key, const std::string& why) {
    warnings.push_back("configuration file " + file.string() + ": skipped \"" + shownValue(key) +
                       "\": " + why);
  };
  for (auto& [key, value] : j.items()) {
    const OptionInfo* known = findOption("--" + key);
    // Flags such as headless or help act on a single run, and a config key would name another file
    // when this one is already being read.
    if (!known || known->kind == OptionKind::Flag || key == "config") {
      skip(key, "not a setting this version knows");
    } else if (!value.is_string()) {
      skip(key, "its value must be text");
    } else if (value.get_ref<const std::string&>().find('\0') != std::string::npos) {
      skip(key, "its value holds a NUL character");  // a cut value could name another file or server
    } else if (values.emplace(key, value.get<std::string>()).second) {  // the command line wins
      // Holds only keys whose value really came from the file. A key also given on the command
      // line stays out, so refuse still treats its bad value as an error.
      fromFile.insert(key);
    }
  }
  return "";
}
}  // namespace

// Callers must look at error before using the options: an early return leaves them partly filled
// and drops the warnings gathered so far.
OptionsResult parseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  std::map<std::string, std::string> values;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionInfo* known = findOption(a == "-h" ? "--help" : a);
    if (!known) {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
    const std::string name = known->name;
    // Flags go straight into the options and never enter the map. The last arm stands for help, so
    // a new Flag needs an arm of its own or it would turn help on.
    if (known->kind == OptionKind::Flag) {
      (name == "headless"  ? r.options.headless
       : name == "version" ? r.options.version
                           : r.options.help) = true;
    } else if (known->kind == OptionKind::Switch) {
      // Stored as the text the file would hold, so the on/off check further down serves both
      // sources.
      values[name] = "on";
    } else {
      // An empty argument counts as missing. One that starts with dashes does not: in --scenario
      // --mute, the second word is taken as the file name.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = a + " needs a value";
        return r;
      }
      // Steps past the value so that it is not read as an option. If an option is repeated, its
      // last value stands.
      values[name] = args[++i];
    }
  }
  bool explicitConfig = values.count("config") > 0;
  std::filesystem::path config =
      explicitConfig ? std::filesystem::path(values["config"]) : defaultConfigFile();
  // Kept even when no such file exists yet, so that a later save can create it.
  r.options.configFile = config.string();
  r.options.configGiven = explicitConfig;
  std::set<std::string> fromFile;
  std::vector<std::string> warnings;
  if (!config.empty()) {
    r.error = readConfig(config, explicitConfig, values, fromFile, warnings);
    // Only a missing file named with --config gets here; a damaged one has merely added a warning.
    if (!r.error.empty()) return r;
  }
  // A value from the command line that cannot be used is an error; one from the file is skipped.
  const auto refuse = [&](const std::string& key, const std::string& message) {
    // True tells the caller to return at once with the error set. False means the value came from
    // the file: parsing goes on and the option keeps what it held before.
    if (!fromFile.count(key)) {
      r.error = message;
      return true;
    }
    warnings.push_back("configuration file " + config.string() + ": skipped \"" + key + "\": " + message);
    return false;
  };

  Options& o = r.options;
  // Gives a copy of the value, or nothing when neither source named the key, in which case the
  // option's default stands.
  auto take = [&](const char* key) -> std::optional<std::string> {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  if (auto v = take("scenario")) o.scenario = *v;
  if (auto v = take("data-dir")) o.dataDir = *v;
  const auto quoted = [](const std::string& v) {
    std::string out = "\"";  // built by appends: GCC 12 misreads "\"" + string as overlapping
    out.append(shownValue(v)).append("\"");
    return out;
  };
  if (auto v = take("channel")) {
    if (*v == "none") {
      o.channel.reset();
    } else if (channelNamed(*v)) {
      o.channel = *v;
    } else if (refuse("channel", "--channel takes " + channelList(false) + " or none, not " + quoted(*v))) {
      return r;
    }
  }
  if (auto v = take("promo-base")) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0) {
      if (refuse("promo-base", "--promo-base must be an http or https address, not " + quoted(*v))) return r;
    } else {
      while (!v->empty() && v->back() == '/') v->pop_back();
      // Stored without trailing slashes: an address ending in api// is kept ending in api.
      o.promoBase = *v;
    }
  }
  if (auto v = take("promo-platform")) o.promoPlatform = *v;
  if (auto v = take("http-timeout")) {
    // Both ends are allowed, so 1 and 300 pass while 0.5 and 301 are refused.
    if (double seconds = 0; decimalNumber(*v, 1, 300, seconds))
      o.httpTimeout = seconds;
    else if (refuse("http-timeout", "--http-timeout takes 1 to 300 seconds, not " + quoted(*v)))
      return r;
  }
  if (auto v = take("host")) {
    if (*v == "desktop" || *v == "jni")
      o.host = *v;
    else if (refuse("host", "--host takes desktop or jni, not " + quoted(*v)))
      return r;
  }
  if (auto v = take("host-classpath")) o.hostClasspath = *v;
  if (auto v = take("host-class")) o.hostClass = *v;
  o.mediationAppId = take("mediation-app-id");
  o.mediationClientKey = take("mediation-client-key");
  if (auto v = take("window")) {
    int w = 0, h = 0;
    // Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 fails because 720x2 is
    // not a whole number. The numbers serve only as a check; the text itself is stored.
    const size_t x = v->find('x');
    if (x != std::string::npos && wholeNumber(std::string_view(*v).substr(0, x), 64, 16384, w) &&
        wholeNumber(std::string_view(*v).substr(x + 1), 64, 16384, h))
      o.window = *v;
    else if (refuse("window", "--window takes WIDTHxHEIGHT (64 to 16384 each), not " + quoted(*v)))
      return r;
  }
  if (auto v = take("detail")) {
    if (*v == "high" || *v == "low")
      o.lowDetail = *v == "low";
    else if (refuse("detail", "--detail takes high or low, not " + quoted(*v)))
      return r;
  }
  if (auto v = take("render-scale")) {
    if (double scale = 0; decimalNumber(*v, 0.5, 1.0, scale))
      o.renderScale = static_cast<float>(scale);
    else if (refuse("render-scale", "--render-scale takes a number from 0.5 to 1.0, not " + quoted(*v)))
      return r;
  }
  // The last arm below stands for debug-paths, so a key added to this list needs its own arm or it
  // would set that option instead.
  for (const char* key : {"vsync", "fullscreen", "debug-paths", "mute"}) {
    if (auto v = take(key)) {
      const std::string name = key;
      if (*v == "on" || *v == "off")
        (name == "vsync"        ? o.vsync
         : name == "fullscreen" ? o.fullscreen
         : name == "mute"       ? o.mute
                                : o.debugPaths) = *v == "on";
      else if (refuse(name, "--" + name + " takes on or off, not " + quoted(*v)))
        return r;
    }
  }
  if (auto v = take("control-scheme")) {
    // A negative result means the name is unknown.
    if (int scheme = schemeFromName(v->c_str()); scheme >= 0)
      o.controlScheme = scheme;
    else if (refuse("control-scheme", "--control-scheme takes buttons, tilt or wheel, not " + quoted(*v)))
      return r;
  }
  for (const char* key : {"tilt-sensitivity", "look-sensitivity"}) {
    if (auto v = take(key)) {
      const std::string name = key;
      // The limits come from PlayerPrefs but the message spells out 50 and 200, as does the help
      // text, so all of them have to change together.
      if (int n = -1; wholeNumber(*v, PlayerPrefs::kSensitivityMin, PlayerPrefs::kSensitivityMax, n))
        (name == "tilt-sensitivity" ? o.tiltSensitivity : o.lookSensitivity) = n;
      else if (refuse(name, "--" + name + " takes a whole number from 50 to 200, not " + quoted(*v)))
        return r;
    }
  }
  if (auto v = take("font")) o.font = *v;
  for (const char* key : {"volume", "music-volume"}) {
    if (auto v = take(key)) {
      const std::string name = key;
      if (int n = -1; wholeNumber(*v, 0, 100, n))
        (name == "volume" ? o.volume : o.musicVolume) = n;
      else if (refuse(name, "--" + name + " takes a whole number from 0 to 100, not " + quoted(*v)))
        return r;
    }
  }
  if (auto v = take("audio-file")) {
    // Relies on the scenario having been taken from the map above. One named in the configuration
    // file counts as well.
    if (!o.scenario.empty())
      o.audioFile = *v;
    else if (refuse("audio-file", "--audio-file needs --scenario FILE"))
      return r;
  }
  // Newlines go between the warnings and not after the last, so a reader can split the text back
  // into lines.
  for (const std::string& w : warnings) r.warning += (r.warning.empty() ? "" : "\n") + w;
  return r;
}

namespace {
// Copies an unreadable configuration to FILE.bad (FILE.bad-2, ... when that is taken), private,
// since it may hold the client key. Returns the copy's name, or "" with `error` set.
std::string keepAside(const std::filesystem::path& file, const std::string& text, std::string& error) {
  for (int n = 1; n <= 100; ++n) {
    std::string name = file.string() + ".bad";
    if (n > 1) name += std::string("-").append(std::to_string(n));
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink counts as taken. Otherwise
    // replaceFileAtomically would follow it and write the copy at its target.
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
    error = replaceFileAtomically(name, text, true);
    // A failed write ends the search; only a taken name moves on to the next number.
    return error.empty() ? name : "";
  }
  error =
      "configuration file " + file.string() + " is not a JSON object and has no free name to be kept under";
  return "";
}
}  // namespace

namespace {
// Reads the configuration file (keeping one that is not a JSON object aside), lets `fill` set its
// keys, and replaces it whole.
template <class Fill>
std::string updateConfig(const Options& o, std::string* notice, Fill fill) {
  // Returns an error or an empty string, like replaceFileAtomically.
  if (o.configFile.empty()) return "no place for a configuration file (no HOME)";
  std::filesystem::path file(o.configFile);
  // Starts from what is on disk, not from the parsed options, so keys that fill does not set
  // survive the save, including ones this version does not know.
  nlohmann::json j = nlohmann::json::object();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string text;
    // A file that cannot be read stops the save, since replacing it would lose its content without
    // a copy.
    if (std::string error = readSmallFile(file, text); !error.empty()) return error;
    // Blank text leaves j as the empty object, so nothing is kept aside for it.
    if (!blank(text)) j = nlohmann::json::parse(text, nullptr, false);
    if (!jsonObject(j)) {
      // The player may want what it held: it is kept, never just overwritten.
      std::string error;
      std::string kept = keepAside(file, text, error);
      // Without a copy the save is given up and the old file stays as it is.
      if (kept.empty()) return error;
      if (notice)
        *notice = "configuration file " + file.string() + " was not a JSON object; kept it as " + kept +
                  " and wrote a new one";
      j = nlohmann::json::object();
    }
  }
  fill(j);
  // A file that holds the client key is written as secret, so an old mode of 0644 is narrowed to
  // 0600 even if only the volume changed.
  return replaceFileAtomically(file.string(), j.dump(2) + "\n", j.contains("mediation-client-key"));
}

void putRenderScale(nlohmann::json& j, const Options& o) {
  // An unset scale leaves any value already in the file alone.
  if (!o.renderScale) return;
  char scale[16];
  std::snprintf(scale, sizeof scale, "%.2f", static_cast<double>(*o.renderScale));
  // Stored as text, since readConfig skips values that are not strings; 0.5 becomes "0.50", which
  // decimalNumber reads back.
  j["render-scale"] = scale;
}
}  // namespace

// Leaves mute, the control scheme, the sensitivities and the detail level as the file has them;
// volumes and render scale are shared with savePlayerSettings.
std::string saveWindowOptions(const Options& o, std::string* notice) {
  return updateConfig(o, notice, [&](nlohmann::json& j) {
    // With no size chosen, a size stored earlier stays in the file.
    if (!o.window.empty()) j["window"] = o.window;
    j["fullscreen"] = o.fullscreen ? "on" : "off";
    j["vsync"] = o.vsync ? "on" : "off";
    j["volume"] = std::to_string(o.volume);
    j["music-volume"] = std::to_string(o.musicVolume);
    putRenderScale(j, o);
  });
}

// Does not touch the window's size, fullscreen or vsync, so saving from here cannot undo what
// saveWindowOptions stored for them.
std::string savePlayerSettings(const Options& o, std::string* notice) {
  return updateConfig(o, notice, [&](nlohmann::json& j) {
    j["volume"] = std::to_string(o.volume);
    j["music-volume"] = std::to_string(o.musicVolume);
    j["mute"] = o.mute ? "on" : "off";
    // Written as the name, the form in which parseOptions expects the scheme.
    j["control-scheme"] = schemeName(o.controlScheme);
    j["tilt-sensitivity"] = std::to_string(o.tiltSensitivity);
    j["look-sensitivity"] = std::to_string(o.lookSensitivity);
    j["detail"] = o.lowDetail ? "low" : "high";
    putRenderScale(j, o);
  });
}

}  // namespace pm
