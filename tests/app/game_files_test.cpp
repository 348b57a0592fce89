/*
 * Builds a small installed tree and a build tree under the temporary folder and checks which path
 * gameFile picks for a program's location and a file name, or that it gives an empty path.
 */
#include "app/game_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pm::test {
namespace {

namespace fs = std::filesystem;

TEST(GameFilesTest, InstalledPrefixFirstThenTheProgramsOwnFolder) {
  fs::path root = fs::temp_directory_path() / "pm-game-files";
  // A run that stopped early may have left its tree behind, and leftovers would change which files
  // are found.
  fs::remove_all(root);
  auto touch = [&](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  touch(root / "usr/share/patrolmech/host.jar");
  touch(root / "usr/bin/host.jar");  // a stray copy beside an installed program loses
  touch(root / "build/host.jar");
  fs::create_directories(root / "usr/share/patrolmech/folder.jar");

  EXPECT_EQ(gameFile(root / "usr/bin/patrolmech", "host.jar"), root / "usr/share/patrolmech/host.jar");
  EXPECT_EQ(gameFile(root / "build/patrolmech", "host.jar"), root / "build/host.jar") << "the build tree";
  EXPECT_EQ(gameFile(root / "usr/bin/patrolmech", "missing.jar"), fs::path());
  EXPECT_EQ(gameFile(root / "usr/bin/patrolmech", "folder.jar"), fs::path()) << "a folder is not the file";
  fs::remove_all(root);
}

}  // namespace
}  // namespace pm::test
