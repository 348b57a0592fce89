#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>

#include "platform/settings/data_dir.h"
#include "platform/settings/settings_files.h"

namespace pm {
namespace fs = std::filesystem;
using namespace settings_files;

namespace {

constexpr const char* kMemory = ":memory:";

// Another process holding the file should not stall a frame for long.
constexpr int kBusyTimeoutMs = 250;

bool meansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string lockAdvice(int error, const std::string& lockFile) {
  if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS)
    return "the file system does not support locks: keep the data folder on a local disk (--data-dir)";
  return "remove " + inQuotes(lockFile) +
         " or make it a file you can write, or choose another data folder (--data-dir)";
}

}  // namespace

SettingsStore::SettingsStore(std::string file, ErrorSink errors)
    : path_(std::move(file)), errors_(std::move(errors)) {
  if (path_ != kMemory) {
    if (const std::error_code ec = createPrivateFolders(fs::path(path_).parent_path())) {
      useMemoryOnly("cannot create the folder for " + inQuotes(path_) + ": " + ec.message());
      return;
    }
    takeLock();
  }

  std::string reason;
  const OpenResult result = openAt(path_, reason);
  if (readOnly_) {
    if (result == OpenResult::Damaged)
      useMemoryOnly(inQuotes(path_) + " is not a readable settings database (" + reason + ")");
    else if (result == OpenResult::Unknown)
      openReadOnly();
    return;
  }
  switch (result) {
    case OpenResult::Ok: {
      std::error_code ignored;
      fs::remove(path_ + ".repair", ignored);  // a repair killed before it replaced anything
      finishEarlierRepairs();
      return;
    }
    case OpenResult::Damaged:
      repair(reason);
      return;
    case OpenResult::Unknown:
      readOnly_ = true;
      openReadOnly();
      report("settings: " + inQuotes(path_) + " is from a newer version of the game (" + reason +
             "); playing on the " + std::to_string(values_.size()) +
             " settings this version can read, and saving nothing to it");
      return;
    case OpenResult::Unavailable:
      useMemoryOnly("cannot open " + inQuotes(path_) + ": " + reason);
      return;
  }
}

SettingsStore::~SettingsStore() {
  if (pending()) {
    retryPending();
    if (pending())
      report("settings: the pending changes could not be saved to " + inQuotes(path_) +
             " before the game closed");
  }
  closeDb();
  if (lock_ >= 0) ::close(lock_);
}

// Our own file: a second instance of the game on the same data directory would serve reads from
// a copy loaded at its start and write that stale copy over the first one's progress. Without a
// lock there is no telling, so this store then saves nothing either.
void SettingsStore::takeLock() {
  const std::string lockFile = path_ + ".lock";
  int error = fault(Fault::Lock);
  if (!error) {
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Another user's private lock file in a shared folder still locks through a read-only handle.
    if (fd < 0 && errno == EACCES) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
    } else if (struct stat st{}; ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
      error = EISDIR;  // a directory opened read-only: flock would lock it, but nobody else would
      ::close(fd);
    } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock_ = fd;
      return;
    } else {
      error = errno;
      ::close(fd);
    }
  }
  // Read-only: what is stored reads as it is, and nothing here overwrites it.
  readOnly_ = true;
  if (error == EWOULDBLOCK)
    report("settings: another instance of the game is using " + inQuotes(path_) +
           "; this one will not save its changes");
  else
    report("settings: cannot lock " + inQuotes(lockFile) + " (" + errorText(error) +
           "), so another instance could overwrite this one's progress; this one will not save its "
           "changes. To fix it: " +
           lockAdvice(error, lockFile));
}

SettingsStore::OpenResult SettingsStore::openAt(const std::string& file, std::string& reason) {
  // Anything short of a readable database is damage only when SQLite says so; I/O, permission and
  // lock failures leave the file alone.
  const auto fail = [&](int rc) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeDb();
    return meansDamaged(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  };

  int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (readOnly_) {
    // Only the values: the other instance owns the file, its checks and its repairs.
    const OpenResult loaded = loadValues(reason);
    closeDb();
    return loaded;
  }

  // FULL makes each commit durable; the rollback journal (or WAL, if the file already uses it)
  // keeps each write atomic if the process is killed mid-way.
  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // The full check: quick_check skips the index against its table, and a stale key index would
  // send a write to another key's row.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  std::string verdict;
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (!verdict.empty()) verdict += "; ";
    verdict += text ? text : "?";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return fail(rc);
  if (verdict != "ok") {
    reason = "integrity check failed: " + verdict;
    closeDb();
    return OpenResult::Damaged;
  }

  rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // The file is sound, so a `settings` table these statements cannot use (another key, a trigger
  // calling a function we lack) is a newer version's, not damage.
  const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  };
  rc = prepare(
      "INSERT INTO settings(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      &upsert_);
  if (rc == SQLITE_OK) rc = prepare("DELETE FROM settings", &clear_);
  if (rc != SQLITE_OK) {
    reason = "a settings table this version does not know: " + std::string(sqlite3_errmsg(db_));
    closeDb();
    return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unknown : fail(rc);
  }

  const OpenResult loaded = loadValues(reason);
  if (loaded != OpenResult::Ok) {
    closeDb();
    return loaded;
  }
  // SQLite quietly opens a write-protected file read-only; say so now rather than at first write.
  if (sqlite3_db_readonly(db_, "main") == 1)
    report("settings: " + inQuotes(file) + " is read-only; changes will not be saved");
  return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::loadValues(std::string& reason) {
  values_.clear();
  unreadable_.clear();
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    reason = "a settings table this version does not know: " + std::string(sqlite3_errmsg(db_));
    return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unknown
           : meansDamaged(rc)          ? OpenResult::Damaged
                                       : OpenResult::Unavailable;
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!keyText) continue;  // a NULL key cannot be read or written through this store
    std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    int32_t value = 0;
    const sqlite3_int64 raw = sqlite3_column_int64(select, 1);
    if (sqlite3_column_type(select, 1) == SQLITE_INTEGER && raw >= std::numeric_limits<int32_t>::min() &&
        raw <= std::numeric_limits<int32_t>::max())
      value = static_cast<int32_t>(raw);
    else
      unreadable_.emplace(key, false);
    // Only a newer version's table holds a key twice; its furthest progress is the largest.
    if (const auto [it, added] = values_.emplace(std::move(key), value); !added)
      it->second = std::max(it->second, value);
  }
  if (rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    values_.clear();
    unreadable_.clear();
    return meansDamaged(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  sqlite3_finalize(select);
  // Reported after a successful load so a file that turns out damaged doesn't also report these.
  for (const auto& [key, said] : unreadable_)
    report("settings: stored value of " + inQuotes(key) + " in " + inQuotes(path_) +
           " is not a 32-bit integer; reading it as 0 and keeping it as it is");
  return OpenResult::Ok;
}

// A newer version's file: whatever reads, from memory; the file is never written.
void SettingsStore::openReadOnly() {
  closeDb();
  values_ = readableRows(path_);
}

void SettingsStore::closeDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(clear_);
  upsert_ = clear_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

void SettingsStore::useMemoryOnly(const std::string& why) {
  report("settings: " + why + "; settings will not be saved this run");
  closeDb();
  values_.clear();
  unreadable_.clear();
  repairPending_ = false;
  path_ = kMemory;
}

void SettingsStore::report(const std::string& message) const {
  if (errors_)
    errors_(message);
  else
    std::cerr << message << '\n';
}

int32_t SettingsStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

bool SettingsStore::writeOne(std::string_view key, int32_t value, std::string& why) {
  sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, value);
  const int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

// Every pending change in one transaction, so the file never holds half of them.
bool SettingsStore::flushPending(std::string& why) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  bool ok = true;
  if (pendingErase_) {
    ok = sqlite3_step(clear_) == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(db_);
    sqlite3_reset(clear_);
  }
  for (auto it = pendingKeys_.begin(); ok && it != pendingKeys_.end(); ++it)
    if (const auto value = values_.find(*it); value != values_.end()) ok = writeOne(*it, value->second, why);
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    ok = false;
  }
  if (!ok) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  pendingKeys_.clear();
  pendingErase_ = false;
  return true;
}

void SettingsStore::markPending(std::string_view key, const std::string& why) {
  if (!pendingKeys_.emplace(key).second) return;  // said when it first failed
  report("settings: could not save " + inQuotes(key) + " to " + inQuotes(path_) + ": " + why +
         "; it is kept and saved as soon as the store can be written");
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
  if (const auto it = values_.find(key); it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
  if (const auto kept = unreadable_.find(key); kept != unreadable_.end()) {
    // Likely a newer version's value; a first-run default written over it would lose it.
    if (!kept->second)
      report("settings: " + inQuotes(key) + " in " + inQuotes(path_) +
             " holds a value this version cannot read; it is kept and this run's value is not saved");
    kept->second = true;
    return;
  }
  if (!db_) {
    if (repairPending_) retryPending();
    return;
  }
  std::string why;
  if (pendingErase_) {
    // The erase must land first, so this write waits with it.
    const bool first = !pendingKeys_.count(key);
    pendingKeys_.emplace(key);
    if (!flushPending(why)) {
      if (first) pendingKeys_.erase(std::string(key));
      markPending(key, why);
    }
    return;
  }
  if (!writeOne(key, value, why)) {
    markPending(key, why);
    return;
  }
  if (const auto it = pendingKeys_.find(key); it != pendingKeys_.end()) pendingKeys_.erase(it);
  retryPending();
}

void SettingsStore::eraseAll() {
  values_.clear();
  unreadable_.clear();
  pendingKeys_.clear();
  if (!db_) {
    if (repairPending_) retryPending();
    return;
  }
  const int rc = sqlite3_step(clear_);
  const std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(clear_);
  if (rc == SQLITE_DONE) {
    pendingErase_ = false;
    return;
  }
  if (!pendingErase_)
    report("settings: could not erase settings in " + inQuotes(path_) + ": " + why +
           "; the erase is kept and done as soon as the store can be written");
  pendingErase_ = true;
}

bool SettingsStore::pending() const {
  return repairPending_ || pendingErase_ || !pendingKeys_.empty();
}

void SettingsStore::retryPending() {
  if (!pending()) return;
  if (repairPending_) {
    finishRepair();
    return;
  }
  const size_t count = pendingKeys_.size() + (pendingErase_ ? 1 : 0);
  std::string why;
  if (flushPending(why))
    report("settings: saved " + std::to_string(count) + " pending change" + (count == 1 ? "" : "s") + " to " +
           inQuotes(path_));
}

std::vector<std::pair<std::string, int32_t>> SettingsStore::all() const {
  return {values_.begin(), values_.end()};
}

const std::string& SettingsStore::path() const {
  return path_;
}

}  // namespace pm
