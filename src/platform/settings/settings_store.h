#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pm {

using ErrorSink = std::function<void(const std::string&)>;  // the game's error channel

// Named 32-bit integers that persist across runs. Every write is committed before the call returns;
// one that cannot be (a full disk, a locked file) is reported, stays pending and is written again
// on the next write, on retryPending() and when the store closes, so what the run reads is what is
// stored once there is room.
//
// All values are loaded when the store opens and reads are served from memory.
//
// One store per file at a time: the first takes a lock ("<file>.lock"); a store opened while
// another process (or store) holds it, or when no lock can be had at all, says so (and why), reads
// the file's values and saves nothing.
class SettingsStore {
 public:
  // Opens (creating the file and its parent directories when missing) the database at `file`.
  // ":memory:" gives a store that lives only as long as the object.
  // A file that is not a readable settings database is repaired: every row of it that still reads
  // is written to a new file beside it, which then replaces it; the damaged file is kept as
  // "<file>.damaged-<UTC YYYYMMDDTHHMMSSZ>[-N]". Until the new file can be written (a full disk)
  // the rows read are played on from memory. A database whose settings table this version does
  // not know (a newer version's) is read as far as it goes and never written.
  // If the file cannot be opened or created at all, that is reported and the store keeps its
  // values in memory for this run; path() then returns ":memory:".
  SettingsStore(std::string file, ErrorSink errors);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int32_t getInt(std::string_view key) const;  // 0 when absent; keys are case-sensitive
  bool hasKey(std::string_view key) const;
  // Durable when it returns, or reported and kept pending; the in-run value reads as written.
  void setInt(std::string_view key, int32_t value);
  void eraseAll();                                           // removes every key, in one transaction
  std::vector<std::pair<std::string, int32_t>> all() const;  // every key, sorted by key
  const std::string& path() const;                           // the database path in use
  bool pending() const;                                      // writes (or a repair) wait for room
  void retryPending();                                       // tries them again; said when they land

  // The points where a test can stop the store: a kill there, or a failure with an errno.
  enum class Fault {
    Lock,
    RepairBuild,
    RepairCommit,
    RepairSync,
    RepairSetAside,
    RepairReplace,
    RepairSyncFolder
  };
  // Called at each point; returns 0 to go on or the errno that step fails with. Tests only.
  static void setFaultHook(std::function<int(Fault)> hook);

 private:
  enum class OpenResult { Ok, Damaged, Unknown, Unavailable };
  using Values = std::map<std::string, int32_t, std::less<>>;

  OpenResult openAt(const std::string& file, std::string& reason);
  OpenResult loadValues(std::string& reason);
  void openReadOnly();
  void closeDb();
  void useMemoryOnly(const std::string& why);
  void report(const std::string& message) const;
  void takeLock();
  // Repair (settings_repair.cpp).
  void repair(const std::string& damage);
  void finishRepair();
  std::string rebuild(std::string& aside);  // "" once the new file replaced the old; `aside`: where it went
  void finishEarlierRepairs();
  bool writeOne(std::string_view key, int32_t value, std::string& why);
  bool flushPending(std::string& why);
  void markPending(std::string_view key, const std::string& why);

  std::string path_;
  ErrorSink errors_;
  int lock_ = -1;          // the instance lock's file, when this store holds it
  bool readOnly_ = false;  // another store holds the lock, no lock can be had, or a newer version's file
  sqlite3* db_ = nullptr;  // null when running from memory only (or read-only)
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  Values values_;
  // Stored values this version cannot read: kept as they are (true once a write to one was refused).
  std::map<std::string, bool, std::less<>> unreadable_;
  std::set<std::string, std::less<>> pendingKeys_;
  bool pendingErase_ = false;
  bool repairPending_ = false;  // the file is damaged and its repaired copy not yet written
};

}  // namespace pm
