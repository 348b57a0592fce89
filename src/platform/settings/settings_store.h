#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pm {

using ErrorSink = std::function<void(const std::string&)>;  // the game's error channel

// Named 32-bit integers that persist across runs. Every write is committed before the call returns.
//
// All values are loaded when the store opens and reads are served from memory, so a write that
// fails to reach the disk still reads back as written for the rest of the run.
//
// One store per file at a time: the first takes a lock ("<file>.lock"); a store opened while
// another process (or store) holds it says so, reads the file's values and saves nothing.
class SettingsStore {
 public:
  // Opens (creating the file and its parent directories when missing) the database at `file`.
  // ":memory:" gives a store that lives only as long as the object.
  // A file that is not a readable settings database is renamed aside to
  // "<file>.damaged-<UTC YYYYMMDDTHHMMSSZ>[-N]", and the store starts with every row of it that
  // still reads (often all of them, when only the index is damaged); both are reported on `errors`.
  // If the file cannot be opened or created at all, that is reported and the store keeps its
  // values in memory for this run; path() then returns ":memory:".
  SettingsStore(std::string file, ErrorSink errors);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int32_t getInt(std::string_view key) const;  // 0 when absent; keys are case-sensitive
  bool hasKey(std::string_view key) const;
  // Durable when it returns. A failed write is reported on `errors`; the stored value on disk
  // stays as it was and the in-run value reads as written.
  void setInt(std::string_view key, int32_t value);
  void eraseAll();                                           // removes every key, in one transaction
  std::vector<std::pair<std::string, int32_t>> all() const;  // every key, sorted by key
  const std::string& path() const;                           // the database path in use

 private:
  enum class OpenResult { Ok, Damaged, Unavailable };

  OpenResult openAt(const std::string& file, std::string& reason);
  OpenResult loadValues(std::string& reason);
  void closeDb();
  void useMemoryOnly(const std::string& why);
  void report(const std::string& message) const;
  size_t salvage(const std::string& aside);  // copies the rows that read into this store

  std::string path_;
  ErrorSink errors_;
  int lock_ = -1;          // the instance lock's file, when this store holds it
  bool readOnly_ = false;  // another store holds the lock
  sqlite3* db_ = nullptr;  // null when running from memory only (or read-only)
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace pm
