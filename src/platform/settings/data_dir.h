#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace pm {

// Where the game keeps its settings file: `overrideDir` when not empty (the --data-dir option),
// else $PATROLMECH_DATA_DIR when set and not empty, else $XDG_DATA_HOME/patrolmech when set and
// absolute, else $HOME/.local/share/patrolmech. Returns the directory (not the file).
std::filesystem::path settingsDirectory(const std::string& overrideDir);
// settingsDirectory(overrideDir) / "settings.sqlite"
std::filesystem::path settingsFile(const std::string& overrideDir);
// Creates `dir` and its missing parents 0700 whatever the umask: the game's folders hold what the
// player bought and the mediation client key.
std::error_code createPrivateFolders(const std::filesystem::path& dir);

}  // namespace pm
