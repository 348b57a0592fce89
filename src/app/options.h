// The program's options: the command line, over a configuration file of the same names.
#pragma once

#include <map>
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
  std::string promoBase;                        // the cross-promotion server; none: no requests
  std::string promoPlatform = "android";  // the campaign path's last part must not be empty
  std::optional<std::string> mediationAppId;    // the mediation service's credentials
  std::optional<std::string> mediationClientKey;
  std::string host = "desktop";                 // the host activity: the desktop stand-in, or jni
  std::string hostClasspath;                    // with jni: where the Java host's classes are
  std::string hostClass;                        // with jni: the player class holding the activity
  std::string window;                           // the window's size, "WxH"; empty: the default
  bool fullscreen = false;
  bool vsync = true;
  int volume = 100;                             // 0 to 100
  int musicVolume = 100;                        // 0 to 100, against the music's usual level
  std::string audioFile;                        // with a scenario: its sound into this WAV file
  bool debugPaths = false;                      // draw the traffic's waypoint curves
  std::string font;                             // the labels' font file; empty: the usual places
  std::string configFile;                       // the configuration read, or where one would go
};

struct OptionsResult {
  Options options;
  std::string error;  // empty when the command line and the configuration were understood
};

// Reads the command line; `--config FILE` (else $XDG_CONFIG_HOME/patrolmech/config.json or
// ~/.config/patrolmech/config.json when it exists) supplies defaults for the same options, as a
// JSON object with the options' names as keys ("channel", "promo-base", ...).
OptionsResult parseOptions(const std::vector<std::string>& args);
// Keeps the window's options (size, full screen, vsync, volume) in the configuration file, with
// its other settings as they were. Returns an error or "".
std::string saveWindowOptions(const Options& options);
std::string usage();

}  // namespace pm
