/*
 * Settles on one font path by trying a configured path, then an environment path, then known file
 * names in a list of directories. The string_view overload gathers these sources from the process
 * and passes them to the other overload, which checks the disk. A named path that fails ends the
 * search with an error, so the directories are scanned only when both strings are empty.
 */
#include "platform/render/font/font_finder.h"

#include <cstdlib>
#include <system_error>

namespace pm {

const std::vector<std::filesystem::path>& defaultCjkFontDirs() {
  static const std::vector<std::filesystem::path> dirs = {"/usr/share/fonts/truetype/wqy",
                                                          "/usr/share/fonts/opentype/noto"};
  return dirs;
}

const std::vector<std::string>& defaultCjkFontNames() {
  static const std::vector<std::string> names = {"wqy-microhei.ttc", "wqy-zenhei.ttc",
                                                 "NotoSansCJK-Regular.ttc", "NotoSansCJKsc-Regular.otf"};
  return names;
}

namespace {

bool isFile(const std::filesystem::path& p) {
  // With an error_code, a missing or unreadable path gives false where the other overload could
  // throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

FontLookup findCjkFont(const FontSources& sources) {
  // A path the player or the environment names on purpose is not silently replaced by another font:
  // a typo there should show up, not look like it worked.
  if (!sources.setting.empty()) {
    if (isFile(sources.setting)) return {sources.setting, {}};
    return {{}, "font file not found: " + sources.setting};
  }
  if (!sources.env.empty()) {
    if (isFile(sources.env)) return {sources.env, {}};
    return {{}, "font file not found: " + sources.env + " (from PATROLMECH_FONT)"};
  }
  // Directory order outranks name order: the last name in the first directory beats the first name
  // in the second.
  for (const auto& dir : sources.dirs)
    for (const auto& name : defaultCjkFontNames())
      if (isFile(dir / name)) return {(dir / name).string(), {}};
  return {{}, "no CJK font found; install fonts-wqy-microhei or fonts-noto-cjk, or set PATROLMECH_FONT"};
}

FontLookup findCjkFont(std::string_view setting) {
  FontSources s;
  s.setting = std::string(setting);
  if (const char* env = std::getenv("PATROLMECH_FONT")) s.env = env;
  return findCjkFont(s);
}

}  // namespace pm
