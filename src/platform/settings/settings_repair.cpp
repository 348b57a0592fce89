// Repairing a damaged settings file without a moment where a kill or a full disk loses its rows:
// the repaired store is built and synced beside the damaged one, the damaged file gets its
// set-aside name as a second link, and only then does the new file replace it.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "platform/settings/settings_files.h"
#include "platform/settings/settings_store.h"

namespace pm {
namespace fs = std::filesystem;

namespace settings_files {
namespace {

std::function<int(SettingsStore::Fault)>& faultHook() {
  static std::function<int(SettingsStore::Fault)> hook;
  return hook;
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

}  // namespace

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

std::map<std::string, int32_t, std::less<>> readableRows(const std::string& file) {
  std::map<std::string, int32_t, std::less<>> rows;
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
      const std::string name(key, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      const auto [it, added] = rows.emplace(name, static_cast<int32_t>(value));
      if (!added) it->second = std::max(it->second, static_cast<int32_t>(value));
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

int fault(SettingsStore::Fault point) {
  return faultHook() ? faultHook()(point) : 0;
}

std::string errorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace settings_files

using namespace settings_files;

namespace {

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool isSidecar(const std::string& name) {
  return std::any_of(std::begin(kSidecars), std::end(kSidecars),
                     [&](const char* s) { return name.ends_with(s); });
}

// The set-aside copies of `file`, as names in its folder.
std::vector<std::string> asideCopies(const std::string& file) {
  std::vector<std::string> found;
  const fs::path dir = fs::path(file).parent_path().empty() ? "." : fs::path(file).parent_path();
  const std::string prefix = fs::path(file).filename().string() + ".damaged-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && !isSidecar(name)) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Where the damaged file goes: the name an earlier, killed repair already linked it to, else a
// fresh one.
std::string asideFor(const std::string& file) {
  const fs::path dir = fs::path(file).parent_path();
  for (const std::string& name : asideCopies(file))
    if (sameFile(file, (dir / name).string())) return (dir / name).string();
  const std::string base = file + ".damaged-" + utcStamp();
  std::string candidate = base;
  for (int n = 1;; ++n) {
    bool taken = pathTaken(candidate);
    for (const char* sidecar : kSidecars) taken = taken || pathTaken(candidate + sidecar);
    if (!taken) return candidate;
    candidate = base + "-" + std::to_string(n);
  }
}

int syncPath(const std::string& p, int flags) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
}

// A second name for the damaged file; a copy where the file system has no hard links.
int keepAside(const std::string& file, const std::string& aside) {
  if (sameFile(file, aside)) return 0;
  if (::link(file.c_str(), aside.c_str()) == 0) return 0;
  std::error_code ec;
  if (!fs::copy_file(file, aside, ec)) return ec.value() ? ec.value() : EIO;
  return syncPath(aside, O_RDONLY);
}

int exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

void SettingsStore::setFaultHook(std::function<int(Fault)> hook) {
  faultHook() = std::move(hook);
}

void SettingsStore::repair(const std::string& damage) {
  // Damage is often in the index alone: every row that still reads is kept.
  values_ = readableRows(path_);
  unreadable_.clear();
  const size_t rows = values_.size();
  std::string aside;
  const std::string why = rebuild(aside);
  std::string reason;
  if (!why.empty()) {
    repairPending_ = true;
    report("settings: " + inQuotes(path_) + " is not a readable settings database (" + damage + "); " +
           (rows ? "playing on the " + std::to_string(rows) + " settings that still read from it"
                 : "starting with empty settings") +
           ", but its repaired copy cannot be written (" + why + "): it is written when there is room");
  } else if (openAt(path_, reason) != OpenResult::Ok) {
    useMemoryOnly("cannot open the repaired " + inQuotes(path_) + ": " + reason);
  } else {
    report("settings: " + inQuotes(path_) + " is not a readable settings database (" + damage +
           "); moved it to " + inQuotes(aside) +
           (rows ? " and recovered " + std::to_string(rows) + " of its settings"
                 : " and started with empty settings"));
    finishEarlierRepairs();
  }
}

// A repair that could not be written at the start (a full disk), with what the run holds now.
void SettingsStore::finishRepair() {
  std::string aside;
  if (!rebuild(aside).empty()) return;
  repairPending_ = false;
  std::string reason;
  const Values played = values_;
  if (openAt(path_, reason) != OpenResult::Ok) {
    useMemoryOnly("cannot open the repaired " + inQuotes(path_) + ": " + reason);
    values_ = played;
    return;
  }
  report("settings: repaired " + inQuotes(path_) + " with this run's " + std::to_string(values_.size()) +
         " settings; the damaged file is kept as " + inQuotes(aside));
}

std::string SettingsStore::rebuild(std::string& aside) {
  const std::string temp = path_ + ".repair";
  const auto removeTemp = [&] {
    std::error_code ignored;
    fs::remove(temp, ignored);
    for (const char* sidecar : kSidecars) fs::remove(temp + sidecar, ignored);
  };
  const auto failed = [&](int error) {
    removeTemp();
    return errorText(error);
  };
  removeTemp();
  const bool damagedThere = pathTaken(path_);
  aside = damagedThere ? asideFor(path_) : "";

  if (int e = fault(Fault::RepairBuild)) return failed(e);
  sqlite3* db = nullptr;
  std::string why;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The file is thrown away if this is cut short, so it needs no journal; it is synced below.
  if (rc == SQLITE_OK) rc = exec(db, "PRAGMA journal_mode=OFF");
  if (rc == SQLITE_OK)
    rc = exec(db,
              "BEGIN; CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
              "CREATE TABLE repaired(name TEXT PRIMARY KEY)");
  sqlite3_stmt* insert = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT INTO settings VALUES(?1, ?2)", -1, &insert, nullptr);
  for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
    sqlite3_bind_text64(insert, 1, it->first.data(), it->first.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_int(insert, 2, it->second);
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // This copy's rows are in the new file; older copies are looked at by finishEarlierRepairs().
  std::vector<std::string> accounted;
  if (!aside.empty()) accounted.push_back(fs::path(aside).filename().string());
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO repaired VALUES(?1)", -1, &insert, nullptr);
  for (auto it = accounted.begin(); rc == SQLITE_OK && it != accounted.end(); ++it) {
    sqlite3_bind_text(insert, 1, it->c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (int e = fault(Fault::RepairCommit)) {
    sqlite3_close(db);
    return failed(e);
  }
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    removeTemp();
    return why;
  }
  sqlite3_close(db);

  if (int e = fault(Fault::RepairSync)) return failed(e);
  if (int e = syncPath(temp, O_RDONLY)) return failed(e);

  if (damagedThere) {
    if (int e = fault(Fault::RepairSetAside)) return failed(e);
    if (int e = keepAside(path_, aside)) return failed(e);
    // A journal left beside the damaged file belongs to it; beside the new one it would be replayed.
    for (const char* sidecar : kSidecars) {
      std::error_code ec;
      if (pathTaken(path_ + sidecar)) fs::rename(path_ + sidecar, aside + sidecar, ec);
      if (ec) return failed(ec.value());
    }
  }
  if (int e = fault(Fault::RepairReplace)) return failed(e);
  if (::rename(temp.c_str(), path_.c_str()) != 0) return failed(errno);
  // The new file is in place: a folder that cannot be synced leaves the rename to the kernel.
  fault(Fault::RepairSyncFolder);
  const fs::path dir = fs::path(path_).parent_path();
  syncPath(dir.empty() ? "." : dir.string(), O_RDONLY | O_DIRECTORY);
  return "";
}

// An older version renamed the damaged file aside before copying its rows; killed in between, it
// left an empty store beside a full copy. The rows such a copy holds that the store lacks are
// taken back, once.
void SettingsStore::finishEarlierRepairs() {
  const std::vector<std::string> copies = asideCopies(path_);
  if (copies.empty() || !db_) return;
  std::set<std::string> listed;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM repaired", -1, &select, nullptr) == SQLITE_OK)
    while (sqlite3_step(select) == SQLITE_ROW)
      if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0)))
        listed.insert(name);
  sqlite3_finalize(select);
  std::vector<std::string> fresh;
  for (const std::string& name : copies)
    if (!listed.count(name)) fresh.push_back(name);
  if (fresh.empty()) return;

  const fs::path dir = fs::path(path_).parent_path();
  if (exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return;
  bool ok = exec(db_, "CREATE TABLE IF NOT EXISTS repaired(name TEXT PRIMARY KEY)") == SQLITE_OK;
  std::vector<std::pair<std::string, size_t>> recovered;
  Values added;
  for (const std::string& name : fresh) {
    const Values rows = readableRows((dir / name).string());
    size_t taken = 0;
    if (rows.size() > values_.size())
      for (const auto& [key, value] : rows)
        if (!values_.count(key) && added.emplace(key, value).second) {
          std::string why;
          ok = ok && writeOne(key, value, why);
          ++taken;
        }
    if (taken) recovered.emplace_back(name, taken);
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO repaired VALUES(?1)", -1, &insert, nullptr) ==
                   SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(insert);
  }
  if (!ok || exec(db_, "COMMIT") != SQLITE_OK) {
    exec(db_, "ROLLBACK");
    return;  // tried again at the next start
  }
  values_.merge(added);
  for (const auto& [name, count] : recovered)
    report("settings: finished an interrupted repair of " + inQuotes(path_) + ": recovered " +
           std::to_string(count) + " settings from " + inQuotes((dir / name).string()));
}

}  // namespace pm
