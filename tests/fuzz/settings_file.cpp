// Any bytes as the stored-settings file: the store opens, reads and writes without crashing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/settings_store.h"

namespace fs = std::filesystem;

const fs::path& tempDir() {
  static const fs::path dir = fs::temp_directory_path() / ("pm-fuzz-settings-" + std::to_string(getpid()));
  return dir;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = tempDir();
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "settings.sqlite";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  int errors = 0;
  {
    pm::SettingsStore store(file.string(), [&errors](const std::string&) { ++errors; });
    (void)store.all();
    (void)store.getInt("LevelUnlocks");
    store.setInt("LevelUnlocks", 3);
    if (store.getInt("LevelUnlocks") != 3) __builtin_trap();  // a write reads back in the run
  }
  // Unless the write was reported, whatever the bytes were the file left behind holds it.
  std::string reopenError;
  pm::SettingsStore reopened(file.string(),
                             [&reopenError](const std::string& e) { reopenError += e + "\n"; });
  if (errors == 0 && reopened.getInt("LevelUnlocks") != 3) {
    fprintf(stderr, "the write did not survive: %s\n", reopenError.c_str());
    __builtin_trap();
  }
  return 0;
}
