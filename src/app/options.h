// The program's options: the command line, over a configuration file of the same names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/channel/channels.h"

namespace pm {

// One row per option: the parser, `--help` and the manual page all read this table.
enum class OptionKind {
  Flag,    // command line only, no value (--headless, --help, --version)
  Switch,  // a bare flag on the command line, "on" or "off" in the configuration file
  Value,   // takes a value, on the command line or in the configuration file
};
struct OptionInfo {
  const char* name;   // without the leading dashes
  const char* value;  // the value's placeholder in the help ("FILE", "on|off"); "" for none
  OptionKind kind;
  const char* help;  // one sentence or a few, without line breaks
};
const std::vector<OptionInfo>& optionTable();

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string scenario;
  std::string dataDir;
  std::optional<std::string> channel =
      defaultChannel().name;                  // what the desktop host reports; nothing for none
  std::string promoBase;                      // the cross-promotion server; none: no requests
  std::string promoPlatform = "android";      // the campaign path's last part must not be empty
  std::optional<double> httpTimeout;          // seconds a request may take in all; none: the client's
  std::optional<std::string> mediationAppId;  // the mediation service's credentials
  std::optional<std::string> mediationClientKey;
  std::string host = "desktop";  // the host activity: the desktop stand-in, or jni
  std::string hostClasspath;     // with jni: where the Java host's classes are
  std::string hostClass;         // with jni: the player class holding the activity
  std::string window;            // the window's size, "WxH"; empty: the default
  bool fullscreen = false;
  bool vsync = true;
  int volume = 100;        // 0 to 100
  bool lowDetail = false;  // no shadows or fog, for slow machines
  // The 3D scene's resolution per side, 0.5 to 1; none: the renderer's default. Kept on the way
  // out once set, so a settings screen's choice lasts.
  std::optional<float> renderScale;
  int musicVolume = 100;  // 0 to 100, against the music's usual level
  bool mute = false;
  int controlScheme = 0;      // the car's steering: 0 buttons, 1 tilt, 2 wheel
  int tiltSensitivity = 100;  // percent
  int lookSensitivity = 100;  // percent
  std::string audioFile;      // with a scenario: its sound into this WAV file
  bool debugPaths = false;    // draw the traffic's waypoint curves
  std::string font;           // the labels' font file; empty: the usual places
  std::string configFile;     // the configuration read, or where one would go
  bool configGiven = false;   // named by --config rather than found in the usual place
};

struct OptionsResult {
  Options options;
  std::string error;  // empty when the command line and the configuration were understood
  // What the configuration file held that could not be used (the whole file, or a setting), one
  // line each: the game starts without it and says so.
  std::string warning;
};

// Reads the command line; `--config FILE` (else $XDG_CONFIG_HOME/patrolmech/config.json or
// ~/.config/patrolmech/config.json when it exists) supplies defaults for the same options, as a
// JSON object with the options' names as keys ("channel", "promo-base", ...).
OptionsResult parseOptions(const std::vector<std::string>& args);
// Keeps the window's options (size, full screen, vsync, volume, render scale) in the configuration file, with
// its other settings as they were. An empty file is written afresh; one that is not a JSON object
// is first kept beside it as FILE.bad, and `notice` (when given) says so. Returns an error or "".
std::string saveWindowOptions(const Options& options, std::string* notice = nullptr);
// Keeps the settings screen's options (volume, music volume, mute, control scheme, sensitivities,
// detail, render scale) the same way, at once when one changes.
std::string savePlayerSettings(const Options& options, std::string* notice = nullptr);
std::string usage();
// The manual page's options, in roff (man macros): one tagged paragraph per row of the table.
std::string manPageOptions();
// Fills a manual page template: "@OPTIONS@" becomes manPageOptions(), "@VERSION@" the version.
std::string fillManPage(const std::string& templateText, const std::string& version);

}  // namespace pm
