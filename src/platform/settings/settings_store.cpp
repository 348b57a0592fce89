#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>

namespace pm {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemory = ":memory:";

// Files SQLite keeps next to the database; a set-aside file takes its journal along.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// Another process holding the file should not stall a frame for long.
constexpr int kBusyTimeoutMs = 250;

bool meansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Our own `settings` table of a shape this store cannot use also makes the file unreadable.
bool meansUnusableTable(int rc) {
  return (rc & 0xff) == SQLITE_ERROR || meansDamaged(rc);
}

std::string inQuotes(std::string_view text) {
  std::string quoted = "'";  // built by appends: GCC 12 misreads "'" + string as overlapping
  quoted.append(text);
  quoted += '\'';
  return quoted;
}

bool pathTaken(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string asideName(const std::string& file) {
  const std::string base = file + ".damaged-" + utcStamp();
  std::string candidate = base;
  for (int n = 1;; ++n) {
    bool taken = pathTaken(candidate);
    for (const char* sidecar : kSidecars) taken = taken || pathTaken(candidate + sidecar);
    if (!taken) return candidate;
    candidate = base + "-" + std::to_string(n);
  }
}

std::error_code moveAside(const std::string& file, const std::string& aside) {
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) return ec;
  for (const char* sidecar : kSidecars) {
    std::error_code ignored;
    if (pathTaken(file + sidecar)) fs::rename(file + sidecar, aside + sidecar, ignored);
  }
  return {};
}

// Our own file: a second instance of the game on the same data directory would serve reads from
// a copy loaded at its start and write that stale copy over the first one's progress.
int takeInstanceLock(const std::string& file) {
  const int fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  ::close(fd);
  return -2;
}

// A file name as a SQLite URI path, so a set-aside file can be opened as it is, never changed.
std::string uriPath(const std::string& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?immutable=1";
}

// The rows of a damaged file's `settings` table that still read, in file order; stops at the
// first row that does not.
std::vector<std::pair<std::string, int32_t>> readableRows(const std::string& file) {
  std::vector<std::pair<std::string, int32_t>> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_open_v2(uriPath(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr) == SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      const sqlite3_int64 value = sqlite3_column_int64(select, 1);
      if (!key || sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
          value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        continue;
      rows.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(select, 0))),
                        static_cast<int32_t>(value));
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

}  // namespace

SettingsStore::SettingsStore(std::string file, ErrorSink errors)
    : path_(std::move(file)), errors_(std::move(errors)) {
  if (path_ != kMemory) {
    const fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
      useMemoryOnly("cannot create the folder for " + inQuotes(path_) + ": " + ec.message());
      return;
    }
  }

  if (path_ != kMemory) {
    lock_ = takeInstanceLock(path_);
    if (lock_ == -2) {
      // Read-only: what the other instance stored reads as it is, and nothing here overwrites it.
      readOnly_ = true;
      report("settings: another instance of the game is using " + inQuotes(path_) +
             "; this one will not save its changes");
    }
  }

  std::string reason;
  OpenResult result = openAt(path_, reason);
  if (result == OpenResult::Damaged && readOnly_) {
    useMemoryOnly(inQuotes(path_) + " is not a readable settings database (" + reason + ")");
    return;
  }
  if (result == OpenResult::Damaged) {
    const std::string aside = asideName(path_);
    if (const std::error_code ec = moveAside(path_, aside)) {
      useMemoryOnly(inQuotes(path_) + " is damaged (" + reason + ") and could not be moved to " +
                    inQuotes(aside) + ": " + ec.message());
      return;
    }
    const std::string damage = reason;
    result = openAt(path_, reason);
    // Damage is often in the index alone: every row that still reads is kept.
    const size_t recovered = result == OpenResult::Ok ? salvage(aside) : 0;
    report("settings: " + inQuotes(path_) + " is not a readable settings database (" + damage +
           "); moved it to " + inQuotes(aside) +
           (recovered ? " and recovered " + std::to_string(recovered) + " of its settings"
                      : " and started with empty settings"));
  }
  if (result != OpenResult::Ok) useMemoryOnly("cannot open " + inQuotes(path_) + ": " + reason);
}

SettingsStore::~SettingsStore() {
  closeDb();
  if (lock_ >= 0) ::close(lock_);
}

size_t SettingsStore::salvage(const std::string& aside) {
  const auto rows = readableRows(aside);
  if (rows.empty()) return 0;
  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& [key, value] : rows) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) == SQLITE_DONE) values_.insert_or_assign(key, value);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    report("settings: could not keep the settings recovered from " + inQuotes(aside) + ": " +
           sqlite3_errmsg(db_));
    values_.clear();
    return 0;
  }
  return values_.size();  // the fresh store held nothing else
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

  // A `settings` table of some other shape fails to prepare here.
  const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  };
  rc = prepare(
      "INSERT INTO settings(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      &upsert_);
  if (rc == SQLITE_OK) rc = prepare("DELETE FROM settings", &clear_);
  if (rc != SQLITE_OK) {
    reason = "unexpected settings table: " + std::string(sqlite3_errmsg(db_));
    closeDb();
    return meansUnusableTable(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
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
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    reason = "unexpected settings table: " + std::string(sqlite3_errmsg(db_));
    return meansUnusableTable(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  std::vector<std::string> badKeys;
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
      badKeys.push_back(key);
    values_.insert_or_assign(std::move(key), value);
  }
  if (rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    values_.clear();
    return meansDamaged(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  sqlite3_finalize(select);
  // Reported after a successful load so a file that turns out damaged doesn't also report these.
  for (const std::string& key : badKeys)
    report("settings: stored value of " + inQuotes(key) + " in " + inQuotes(path_) +
           " is not a 32-bit integer; reading it as 0");
  return OpenResult::Ok;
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

void SettingsStore::setInt(std::string_view key, int32_t value) {
  if (const auto it = values_.find(key); it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
  if (!db_) return;

  sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  sqlite3_bind_int(upsert_, 2, value);
  const int rc = sqlite3_step(upsert_);
  const std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc != SQLITE_DONE)
    report("settings: could not save " + inQuotes(key) + " to " + inQuotes(path_) + ": " + why);
}

void SettingsStore::eraseAll() {
  values_.clear();
  if (!db_) return;
  const int rc = sqlite3_step(clear_);
  const std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(clear_);
  if (rc != SQLITE_DONE) report("settings: could not erase settings in " + inQuotes(path_) + ": " + why);
}

std::vector<std::pair<std::string, int32_t>> SettingsStore::all() const {
  return {values_.begin(), values_.end()};
}

const std::string& SettingsStore::path() const {
  return path_;
}

}  // namespace pm
