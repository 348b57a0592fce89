#include "platform/settings/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace pm {
namespace fs = std::filesystem;

namespace {

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

// $HOME is normally set; services and some launchers strip it, so ask the password database.
fs::path homeDirectory() {
  if (const char* home = nonEmptyEnv("HOME")) return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return ".";  // nothing better known; keep the settings next to the game
}

}  // namespace

fs::path settingsDirectory(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  if (const char* dir = nonEmptyEnv("PATROLMECH_DATA_DIR")) return dir;
  // Relative XDG paths are invalid and must be ignored.
  if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "patrolmech";
  return homeDirectory() / ".local" / "share" / "patrolmech";
}

fs::path settingsFile(const std::string& overrideDir) {
  return settingsDirectory(overrideDir) / "settings.sqlite";
}

std::error_code createPrivateFolders(const fs::path& dir) {
  std::error_code ec;
  if (dir.empty() || fs::is_directory(dir, ec)) return {};
  if (const fs::path parent = dir.parent_path(); parent != dir)
    if (std::error_code up = createPrivateFolders(parent)) return up;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
  if (!fs::is_directory(dir, ec)) return ec ? ec : std::make_error_code(std::errc::not_a_directory);
  return {};
}

}  // namespace pm
