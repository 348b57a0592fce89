// The settings store tests' fixture: a fresh folder per test, the errors the store reported, and
// plain-SQLite helpers for files the store did not write.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/settings_store.h"

namespace settings_fixture {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int32_t>>;

// Reads in binary so files can be compared byte for byte; a file that cannot be opened gives an
// empty string.
inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the caller goes on.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file with a plain SQLite connection, to build fixtures the store did not write.
inline void execSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test carries on with the failure
  // recorded.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // result is asserted, so a failure leaves no open handle.
  const std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline sqlite3_int64 queryInt(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;
  // Returned after a failed query, which is also recorded as a test failure.
  sqlite3_int64 result = -1;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
    result = sqlite3_column_int64(query, 0);
  else
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  // Finalizing must come before closing, since sqlite3_close refuses while a statement is open.
  // Both calls accept null.
  sqlite3_finalize(query);
  sqlite3_close(db);
  return result;
}

// Formats seconds since the epoch in UTC, so 0 gives 19700101T000000Z.
inline std::string utcStamp(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id separates test programs running at once, and the counter separates tests
    // within one program.
    dir_ = fs::temp_directory_path() /
           ("pm-settings-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The hook is static and would otherwise carry over into the next test.
    pm::SettingsStore::setFaultHook(nullptr);
    fs::remove_all(dir_);
  }

  std::string file() const { return (dir_ / "settings.sqlite").string(); }
  // The returned callback captures this fixture, so a store using it must be destroyed before the
  // fixture is.
  pm::ErrorSink sink() {
    return [this](const std::string& message) { errors_.push_back(message); };
  }
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        found.push_back(entry.path());
    return found;
  }
  std::string allErrors() const {
    std::string out;
    for (const std::string& e : errors_) out += e + "\n";
    return out;
  }

  fs::path dir_;
  std::vector<std::string> errors_;
};

// A real settings database with enough rows to span many pages, written in one transaction.
inline void writeBigDatabase(const fs::path& file, int rows = 400) {
  // The text primary key makes SQLite keep a separate index, which tests can damage while the rows
  // stay intact.
  std::string sql = "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL); BEGIN;";
  for (int i = 0; i < rows; ++i)
    sql += "INSERT INTO settings VALUES('key-" + std::to_string(i) + std::string(80, 'x') + "', " +
           std::to_string(i) + ");";
  execSql(file, sql + "COMMIT;");
}

}  // namespace settings_fixture
