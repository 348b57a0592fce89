/*
 * Finds a shipped file from the program's own path; the first regular file found is returned, and
 * an empty path means there was none.
 */
#include "app/game_files.h"

namespace pm {

std::filesystem::path gameFile(const std::filesystem::path& program, const std::string& name) {
  std::filesystem::path dir = program.parent_path();
  std::error_code ec;
  // For /opt/pm/bin/patrolmech this tries /opt/pm/share/patrolmech first, then /opt/pm/bin.
  for (const std::filesystem::path& p : {dir.parent_path() / "share" / "patrolmech" / name, dir / name}) {
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::filesystem::path gameFile(const std::string& name) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : gameFile(self, name);
}

}  // namespace pm
