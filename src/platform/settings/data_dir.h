#pragma once

#include <filesystem>
#include <string>

namespace pm {

// Where the game keeps its settings file: `overrideDir` when not empty (the --data-dir option),
// else $PATROLMECH_DATA_DIR when set and not empty, else $XDG_DATA_HOME/patrolmech when set and
// absolute, else $HOME/.local/share/patrolmech. Returns the directory (not the file).
std::filesystem::path settingsDirectory(const std::string& overrideDir);
// settingsDirectory(overrideDir) / "settings.sqlite"
std::filesystem::path settingsFile(const std::string& overrideDir);

}  // namespace pm
