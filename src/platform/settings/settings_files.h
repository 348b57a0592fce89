// File-level helpers the settings store and its repair share: names beside the store, the rows of
// a file read without changing it, and the tests' fault points.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings_store.h"

namespace pm::settings_files {

// Files SQLite keeps next to the database; a set-aside file takes its journal along.
inline constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

std::string inQuotes(std::string_view text);
bool pathTaken(const std::string& p);
// The rows of a `settings` table with 32-bit integer values, read without changing the file (or
// its journal); stops at the first row that does not read. A key found twice keeps its largest
// value: a newer version may keep one row per profile, and the largest is the furthest progress.
std::map<std::string, int32_t, std::less<>> readableRows(const std::string& file);
// 0, or the errno the test's hook makes this step fail with (it may also end the process there).
int fault(SettingsStore::Fault point);
std::string errorText(int error);

}  // namespace pm::settings_files
