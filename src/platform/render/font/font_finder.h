// Picks the font file for UI text. Most of the game's text is Chinese, so it has to be a font with
// CJK coverage; the player's setting wins, then PATROLMECH_FONT, then the fonts Debian installs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Where the Debian font packages put their files, in order of preference.
const std::vector<std::filesystem::path>& defaultCjkFontDirs();
const std::vector<std::string>& defaultCjkFontNames();

struct FontSources {
  std::string setting;                                             // a path from the settings; empty = none
  std::string env;                                                 // PATROLMECH_FONT; empty = unset
  std::vector<std::filesystem::path> dirs = defaultCjkFontDirs();  // each searched for every known name
};

struct FontLookup {
  std::string path;   // the font file; empty when none was found
  std::string error;  // why there is none, and what to do about it
  explicit operator bool() const { return !path.empty(); }
};

FontLookup findCjkFont(const FontSources& sources);
// With the process's PATROLMECH_FONT and the system font folders.
FontLookup findCjkFont(std::string_view setting);

}  // namespace pm
