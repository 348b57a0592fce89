/*
 * Checks that the settings store keeps integer values across reopening, damage, failed writes, a
 * killed process and a second instance. Most tests open a store on a file in the fixture's fresh
 * folder, let it go out of scope so that it closes, then open another to see what was really
 * saved. Messages collect in errors_, and their number matters as much as their text, because the
 * store should report a problem once and stay quiet otherwise. Plain SQLite connections build
 * unusual files, hold locks and read results independently. The last tests cover how the data
 * folder is chosen from an option and the environment.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/settings/data_dir.h"
#include "platform/settings/settings_fixture.h"

namespace {

using namespace settings_fixture;

TEST_F(SettingsStoreTest, ValuesSurviveReopenInNewDirectories) {
  // Neither a nor b exists yet, so the store has to create both folders before it can create the
  // file.
  const std::string nested = (dir_ / "a" / "b" / "settings.sqlite").string();
  {
    pm::SettingsStore store(nested, sink());
    EXPECT_EQ(store.path(), nested);
    store.setInt("volume", 3);
    store.setInt("volume", 9);  // overwrite keeps one row
    store.setInt("min", std::numeric_limits<int32_t>::min());
    store.setInt("max", std::numeric_limits<int32_t>::max());
    store.setInt("neg", -1);
    store.setInt("zero", 0);
  }
  ASSERT_TRUE(fs::is_regular_file(nested));

  pm::SettingsStore store(nested, sink());
  // Listed in key order, the order in which all() returns its entries.
  const Entries expected = {{"max", std::numeric_limits<int32_t>::max()},
                            {"min", std::numeric_limits<int32_t>::min()},
                            {"neg", -1},
                            {"volume", 9},
                            {"zero", 0}};
  EXPECT_EQ(store.all(), expected);
  EXPECT_EQ(store.getInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(store.hasKey("zero"));
  EXPECT_FALSE(store.hasKey("missing"));
  // A missing key reads as 0, the same as the stored "zero"; only hasKey tells the two apart.
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, KeysAreCaseSensitive) {
  {
    pm::SettingsStore store(file(), sink());
    store.setInt("Volume", 1);
    store.setInt("volume", 2);
  }
  pm::SettingsStore store(file(), sink());
  EXPECT_EQ(store.getInt("Volume"), 1);
  EXPECT_EQ(store.getInt("volume"), 2);
  EXPECT_FALSE(store.hasKey("VOLUME"));
  // Two entries show that the second write made its own row and did not overwrite the one
  // differing in case.
  EXPECT_EQ(store.all().size(), 2u);
}

TEST_F(SettingsStoreTest, KeysAreStoredLiterally) {
  // Keys that would go wrong if pasted into SQL text, taken as a parameter or pattern, or cut at a
  // NUL: quotes, a placeholder, LIKE wildcards, the empty key, non-ASCII bytes and a very long
  // key.
  const std::vector<std::string> keys = {
      "it's",
      "\"double\"",
      "'; DROP TABLE settings; --",
      "x' OR '1'='1",
      "?1",
      "%",
      "_",
      "",
      "tab\tand\nnewline",
      "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
      std::string("nul\0inside", 10),
      std::string(5000, 'k'),
  };
  // std::map orders its strings by byte value, the order expected of all(), so the two can be
  // compared directly.
  std::map<std::string, int32_t> expected;
  {
    pm::SettingsStore store(file(), sink());
    for (size_t i = 0; i < keys.size(); ++i) {
      // The offset of 100 keeps every value away from 0, which a lost key would also read as.
      store.setInt(keys[i], static_cast<int32_t>(i) + 100);
      expected[keys[i]] = static_cast<int32_t>(i) + 100;
    }
  }
  pm::SettingsStore store(file(), sink());
  EXPECT_EQ(store.all(), Entries(expected.begin(), expected.end()));
  EXPECT_FALSE(store.hasKey("nul"));  // the bytes after the NUL are part of the key
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, EraseAllEmptiesAndPersists) {
  {
    pm::SettingsStore store(file(), sink());
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.eraseAll();
    EXPECT_TRUE(store.all().empty());
    EXPECT_FALSE(store.hasKey("a"));
  }
  {
    // The second store must find the erase saved and still accept new keys.
    pm::SettingsStore store(file(), sink());
    EXPECT_TRUE(store.all().empty());
    store.setInt("c", 3);
  }
  pm::SettingsStore store(file(), sink());
  EXPECT_EQ(store.all(), (Entries{{"c", 3}}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, MemoryStoreLeavesNoFile) {
  const fs::path cwd = fs::current_path();
  // Works from inside the empty test folder, so a store that took :memory: for a file name would
  // leave a file there to be noticed.
  fs::current_path(dir_);
  {
    pm::SettingsStore first(":memory:", sink());
    pm::SettingsStore second(":memory:", sink());
    first.setInt("a", 5);
    EXPECT_EQ(first.getInt("a"), 5);
    // Two memory stores share nothing, although both were opened under the same name.
    EXPECT_FALSE(second.hasKey("a"));
    EXPECT_EQ(first.path(), ":memory:");
  }
  EXPECT_TRUE(fs::is_empty(dir_));
  // Moves back out before TearDown deletes the folder.
  fs::current_path(cwd);
  EXPECT_TRUE(errors_.empty());
}

// One way to damage a settings file: make writes the damaged file at the path it is given, and
// recovered says how many rows the store should save from it.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  int recovered = 0;  // rows that still read and are kept; -1: some, depending on what the damage hit
  // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
  // object's raw bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsSetAsideKeepingTheRowsThatStillRead) {
  GetParam().make(file());
  // Taken before the store opens the file, so the copy set aside can be compared with it byte for
  // byte.
  const std::string original = readFile(file());
  Entries kept;
  {
    pm::SettingsStore store(file(), sink());
    EXPECT_EQ(store.path(), file());
    kept = store.all();
    if (GetParam().recovered >= 0) {
      EXPECT_EQ(kept.size(), static_cast<size_t>(GetParam().recovered));
    }
    // The value determines the key: 7 must belong to "key-7" followed by 80 x characters. A row
    // pieced together from damaged bytes would break that pairing.
    for (const auto& [key, value] : kept)  // only rows as they were written
      EXPECT_EQ(key, "key-" + std::to_string(value) + std::string(80, 'x'));
    // Writing after the repair shows that the store is saving to a usable file again; the
    // reopening below has to find this value as well.
    store.setInt("volume", 4);
  }
  kept.emplace_back("volume", 4);
  std::sort(kept.begin(), kept.end());

  const std::vector<fs::path> aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(aside[0].filename().string(), std::regex(R"(settings\.sqlite\.damaged-\d{8}T\d{6}Z)")))
      << aside[0];
  EXPECT_EQ(readFile(aside[0]), original);

  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(file()), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find(aside[0].string()), std::string::npos) << errors_[0];

  // kept now includes the added volume entry, so the recovered count is one less: 401 entries mean
  // "recovered 400", and volume alone means the store started empty.
  EXPECT_NE(errors_[0].find(kept.size() > 1 ? "recovered " + std::to_string(kept.size() - 1)
                                            : "started with empty"),
            std::string::npos)
      << errors_[0];

  // A finished repair must be final: the next start reports nothing, reads the same entries and
  // sets no second file aside.
  errors_.clear();
  pm::SettingsStore reopened(file(), sink());
  EXPECT_EQ(reopened.all(), kept);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(asideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(DamageCase{"RandomBytes",
                                 [](const fs::path& f) {
                                   // The fixed seed produces the same bytes in each run, so a
                                   // failure can be repeated.
                                   std::mt19937 rng(7);
                                   std::string bytes(8192, '\0');
                                   for (char& c : bytes) c = static_cast<char>(rng());
                                   writeFile(f, bytes);
                                 }},
                      DamageCase{"TextFile", [](const fs::path& f) { writeFile(f, "volume=7\n"); }},
                      DamageCase{"TruncatedHeader",
                                 [](const fs::path& f) {
                                   writeBigDatabase(f);
                                   // An SQLite header takes 100 bytes, so 60 bytes cut into the
                                   // header itself and leave no row to recover.
                                   fs::resize_file(f, 60);
                                 }},
                      DamageCase{"TruncatedDatabase",
                                 [](const fs::path& f) {
                                   writeBigDatabase(f);
                                   // The first half keeps the header and schema but loses pages
                                   // they lead to. How many rows survive depends on the page
                                   // layout, hence the -1.
                                   fs::resize_file(f, fs::file_size(f) / 2);
                                 },
                                 -1},
                      DamageCase{"OverwrittenPages",
                                 [](const fs::path& f) {
                                   writeBigDatabase(f);
                                   std::string bytes = readFile(f);
                                   // Starts at the second 4096-byte page, so the header and schema
                                   // on the first stay readable. The offset of 8 passes the header
                                   // of a leaf page, so the overwritten bytes begin at its cell
                                   // pointers.
                                   for (size_t i = 4096; i < bytes.size(); i += 4096)
                                     bytes.replace(i + 8, 64, std::string(64, '\xee'));
                                   writeFile(f, bytes);
                                 },
                                 -1},
                      // Only the key index is hit, so reading the rows alone would not notice.
                      DamageCase{"DamagedIndex",
                                 [](const fs::path& f) {
                                   writeBigDatabase(f);
                                   // The index's root page number comes from the schema table.
                                   // Only that page is damaged, so all 400 rows must be recovered
                                   // from the table itself.
                                   const auto root = static_cast<size_t>(
                                       queryInt(f,
                                                "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                                                "tbl_name = 'settings'"));
                                   const auto pageSize = static_cast<size_t>(queryInt(f, "PRAGMA page_size"));
                                   // Page 1 holds the file header and schema, and damage there
                                   // would make this a different case.
                                   ASSERT_GT(root, 1u);
                                   std::string bytes = readFile(f);
                                   // SQLite numbers pages from 1, so page n starts at (n - 1) *
                                   // pageSize: with 4096-byte pages, page 3 starts at byte 8192.
                                   bytes.replace((root - 1) * pageSize, 16, std::string(16, '\xee'));
                                   writeFile(f, bytes);
                                 },
                                 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ValidDatabasesAreNotSetAside) {
  writeFile(file(), "");  // SQLite treats an empty file as an empty database
  {
    pm::SettingsStore store(file(), sink());
    store.setInt("a", 1);
  }
  // A foreign table added beside the store's own must not make the file look damaged.
  execSql(file(), "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');");
  {
    pm::SettingsStore store(file(), sink());
    EXPECT_EQ(store.all(), (Entries{{"a", 1}}));
  }
  const std::string other = (dir_ / "other.sqlite").string();
  // This database has no settings table at all. The store must add one and leave the notes row as
  // it was.
  execSql(other, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');");
  {
    pm::SettingsStore store(other, sink());
    store.setInt("b", 2);
  }
  pm::SettingsStore store(other, sink());
  EXPECT_EQ(store.all(), (Entries{{"b", 2}}));
  EXPECT_EQ(queryInt(other, "SELECT count(*) FROM notes WHERE text = 'keep me'"), 1);
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SettingsStoreTest, RepeatedDamageGetsCounterSuffix) {
  // Occupy the plain names for the next few seconds so the store must pick a suffixed one.
  const std::time_t now = std::time(nullptr);
  std::set<std::string> occupied;
  // Covers the current second and the two after it, since the store takes its time stamp slightly
  // later than now was read.
  for (int s = 0; s < 3; ++s) {
    const std::string name = file() + ".damaged-" + utcStamp(now + s);
    writeFile(name, "earlier");
    occupied.insert(name);
  }
  writeFile(file(), "garbage, not a database");
  pm::SettingsStore store(file(), sink());

  std::vector<std::string> fresh;
  for (const fs::path& p : asideFiles())
    if (!occupied.count(p.string())) fresh.push_back(p.string());
  ASSERT_EQ(fresh.size(), 1u);
  // Drops the two characters of "-1"; what remains must be one of the occupied names.
  const std::string plain = fresh[0].substr(0, fresh[0].size() - 2);
  EXPECT_TRUE(occupied.count(plain) && fresh[0].ends_with("-1")) << fresh[0];
  EXPECT_EQ(readFile(fresh[0]), "garbage, not a database");
  // The files already there must not be overwritten by the new one.
  for (const std::string& name : occupied) EXPECT_EQ(readFile(name), "earlier") << name;
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(fresh[0]), std::string::npos) << errors_[0];
}

TEST_F(SettingsStoreTest, UnopenableLocationKeepsWorkingInMemory) {
  const fs::path blocker = dir_ / "blocker";
  writeFile(blocker, "a regular file");
  fs::create_directories(dir_ / "folder.sqlite");
  // One path runs through a regular file and the other names a folder. Both fail for root as well,
  // which a test based on permissions would not.
  for (const std::string& target :
       {(blocker / "sub" / "settings.sqlite").string(), (dir_ / "folder.sqlite").string()}) {
    SCOPED_TRACE(target);
    errors_.clear();
    pm::SettingsStore store(target, sink());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(target), std::string::npos) << errors_[0];
    // The reported path changes to show that values are now held in memory only.
    EXPECT_EQ(store.path(), ":memory:");

    store.setInt("volume", 6);
    store.setInt("gamma", -2);
    EXPECT_EQ(store.getInt("volume"), 6);
    EXPECT_EQ(store.all(), (Entries{{"gamma", -2}, {"volume", 6}}));
    store.eraseAll();
    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(errors_.size(), 1u);  // reported once, not on every write
  }
  // Whatever blocked the store is not its to repair: it is neither changed nor set aside.
  EXPECT_EQ(readFile(blocker), "a regular file");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.sqlite"));
  EXPECT_TRUE(asideFiles().empty());
}

// Another connection holding the write lock makes our writes fail, as a full disk would. What the
// run shows must be what is stored once the file can be written again: on the next write, on a
// retry, or when the store closes.
class BlockedWrites {
 public:
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow.
  explicit BlockedWrites(const std::string& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~BlockedWrites() { release(); }
  // May be called more than once: after the first call db_ is null, and sqlite3_close does nothing
  // with null. Nothing was written, so COMMIT merely gives up the lock.
  void release() {
    if (db_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SettingsStoreTest, FailedWritesStayPendingAndLandOnceThereIsRoom) {
  // The three moments at which pending changes can reach the file. The steps before them are the
  // same in each round.
  enum class Then { NextWrite, Retry, Close };
  for (Then then : {Then::NextWrite, Then::Retry, Then::Close}) {
    SCOPED_TRACE(static_cast<int>(then));
    errors_.clear();
    std::filesystem::remove(file());
    {
      pm::SettingsStore store(file(), sink());
      // Written before the lock is taken, so the file already holds 3 for both keys and a lost
      // change would show as the old value.
      store.setInt("UnlockLevels", 3);
      store.setInt("Kills", 3);
      BlockedWrites blocked(file());
      store.setInt("UnlockLevels", 4);
      store.setInt("Kills", 4);
      store.setInt("Kills", 5);  // the same key failing again is not said twice
      // Three writes failed but only two keys were involved, and each key is reported once.
      ASSERT_EQ(errors_.size(), 2u) << allErrors();
      EXPECT_NE(errors_[0].find("UnlockLevels"), std::string::npos) << errors_[0];
      EXPECT_EQ(store.getInt("UnlockLevels"), 4);
      EXPECT_TRUE(store.pending());
      store.retryPending();  // still blocked: tried quietly
      EXPECT_EQ(errors_.size(), 2u) << allErrors();
      blocked.release();
      // A successful write of an unrelated key must take the waiting changes with it. In the Close
      // round neither line runs, and the store's destructor does the saving.
      if (then == Then::NextWrite) store.setInt("Color", 2);
      if (then == Then::Retry) store.retryPending();
      if (then != Then::Close) {
        EXPECT_FALSE(store.pending());
        // Reads through a separate connection while the store is open, so the value must already
        // be in the file and not only in the store's memory.
        EXPECT_EQ(queryInt(file(), "SELECT value FROM settings WHERE key = 'UnlockLevels'"), 4);
      }
    }
    // Counts keys, not attempts: UnlockLevels at 4 and Kills at 5 make two changes, although Kills
    // failed twice.
    EXPECT_NE(errors_.back().find("saved 2 pending changes"), std::string::npos) << allErrors();
    pm::SettingsStore reopened(file(), nullptr);
    EXPECT_EQ(reopened.getInt("UnlockLevels"), 4);
    EXPECT_EQ(reopened.getInt("Kills"), 5);
  }
}

TEST_F(SettingsStoreTest, AFailedEraseStaysPendingAndLaterWritesFollowIt) {
  {
    pm::SettingsStore store(file(), sink());
    store.setInt("RemoveAd", 1);
    store.setInt("Color", 3);
    BlockedWrites blocked(file());
    store.eraseAll();
    store.setInt("Color", 1);  // waits behind the erase
    // One message is for the erase and one for Color.
    ASSERT_EQ(errors_.size(), 2u) << allErrors();
    EXPECT_EQ(store.all(), (Entries{{"Color", 1}}));
    blocked.release();
  }
  pm::SettingsStore reopened(file(), sink());
  // The order of replay matters. RemoveAd must be gone and Color must be 1; applying the write
  // before the erase would have left nothing.
  EXPECT_EQ(reopened.all(), (Entries{{"Color", 1}}));
}

TEST_F(SettingsStoreTest, ValuesOfWrongRangeOrTypeReadAsZeroAndReportOnce) {
  // 2147483648 is one above the largest int32_t and -2147483649 one below the smallest, while
  // "edge" is exactly the smallest and still valid. The INTEGER column keeps loud, 1.5 and the
  // blob in their own types because none converts to an integer without loss.
  execSql(file(),
          "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
          "INSERT INTO settings VALUES('big', 2147483648), ('small', -2147483649),"
          "  ('text', 'loud'), ('real', 1.5), ('blob', x'0102'),"
          "  ('edge', -2147483648), ('numeric text', '12');");
  const std::set<std::string> bad = {"big", "small", "text", "real", "blob"};
  {
    pm::SettingsStore store(file(), sink());
    for (const std::string& key : bad) {
      // The key counts as present even though its value cannot be used and reads as 0.
      EXPECT_TRUE(store.hasKey(key)) << key;
      EXPECT_EQ(store.getInt(key), 0) << key;
    }
    EXPECT_EQ(store.getInt("edge"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("numeric text"), 12);  // INTEGER affinity stored it as a number
    // Reading the bad values again, all together or singly, must not add messages.
    store.all();
    store.getInt("big");

    ASSERT_EQ(errors_.size(), bad.size());
    for (const std::string& key : bad) {
      int mentions = 0;
      // The comparison adds 1 for each message naming the key. Matching the quotes too keeps a key
      // from being found inside a longer one.
      for (const std::string& e : errors_) mentions += e.find("'" + key + "'") != std::string::npos;
      EXPECT_EQ(mentions, 1) << key;
    }
    // A first-run default written over an unreadable value (a newer version's text) would lose it.
    store.setInt("text", 1);
    store.setInt("text", 2);
    EXPECT_EQ(store.getInt("text"), 2);
    // Two writes to the unreadable key add a single message. The new value holds for this run,
    // while the file keeps the old text.
    ASSERT_EQ(errors_.size(), bad.size() + 1) << allErrors();
    EXPECT_NE(errors_.back().find("'text'"), std::string::npos) << errors_.back();
    store.setInt("edge", 5);
  }
  errors_.clear();
  pm::SettingsStore store(file(), sink());
  EXPECT_EQ(store.getInt("edge"), 5);
  // Read with plain SQLite, because the store would show this text as 0.
  sqlite3* db = nullptr;
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'text'", -1, &q, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "loud");
  sqlite3_finalize(q);
  sqlite3_close(db);
  // Only "edge" was read from this store, so the five messages come from opening it: bad values
  // are reported at load, not on first use.
  EXPECT_EQ(errors_.size(), bad.size());
  EXPECT_TRUE(asideFiles().empty());
}

// A writer killed at an arbitrary moment must leave each key at its last or previous value.
TEST_F(SettingsStoreTest, KilledWriterLeavesLastOrPreviousValue) {
  constexpr int kKeys = 5;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const std::string path = (dir_ / ("killed-" + std::to_string(round) + ".sqlite")).string();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Any message from the store ends the child with code 2, which the parent notices because it
      // expects death by SIGKILL.
      pm::SettingsStore store(path, [](const std::string&) { _exit(2); });
      for (int32_t n = 0;; ++n) {
        store.setInt("key" + std::to_string(n % kKeys), n);
        // n is sent only after setInt has returned, so each number the parent receives stands for
        // a write that must survive the kill.
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
      }
    }
    // With the parent's copy of the write end closed, read reports the end of the data once the
    // child is dead instead of waiting forever.
    close(fds[1]);

    int32_t done = -1;  // highest n whose setInt returned
    int32_t n = 0;
    // Runs from 15 in round 0 to 92 in round 7. Even the lowest is high enough for all five keys
    // to have been written.
    const int32_t killAfter = 15 + round * 11;
    while (done < killAfter && read(fds[0], &n, sizeof n) == sizeof n) done = n;
    // The delays are 0, 373, 746, 1119, 1492, 365, 738 and 1111 microseconds.
    usleep(static_cast<useconds_t>(round * 373 % 1500));  // land at varying points of a write
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone, the pipe can be read to its end, which moves done up to the last
    // write that was reported.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    while (read(fds[0], &n, sizeof n) == sizeof n) done = n;
    close(fds[0]);
    ASSERT_GE(done, killAfter);

    pm::SettingsStore store(path, sink());
    EXPECT_TRUE(errors_.empty());
    // The child may have saved this one and been killed before reporting it, so its key may hold
    // either value.
    const int32_t inFlight = done + 1;
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "key" + std::to_string(k);
      // Steps back to the last reported write of key k. With done at 17, key2 must hold 17 and
      // key4 must hold 14, while key3 may hold 13 or the unreported 18.
      int32_t previous = done;
      while (previous % kKeys != k) --previous;
      if (inFlight % kKeys == k)
        EXPECT_TRUE(store.getInt(key) == previous || store.getInt(key) == inFlight)
            << key << " = " << store.getInt(key) << ", expected " << previous << " or " << inFlight;
      else
        EXPECT_EQ(store.getInt(key), previous) << key;
    }
  }
}

// Two processes on one settings file, the game's way: an unlock writes the larger of what the
// store read and the new count. The second instance must never overwrite the first's progress.
TEST_F(SettingsStoreTest, ASecondInstanceNeverOverwritesTheFirstsProgress) {
  // The larger value is chosen from what this store has read, so an instance with an old reading
  // could write a smaller number over a larger one.
  const auto unlock = [](pm::SettingsStore& s, int32_t count) {
    s.setInt("UnlockLevels", std::max(s.getInt("UnlockLevels"), count));
  };
  // Covers both orders, because the second instance may open the file before or after the first
  // has saved its progress.
  for (bool firstWritesFirst : {true, false}) {
    SCOPED_TRACE(firstWritesFirst ? "first instance writes first" : "second instance writes first");
    const std::string path = (dir_ / (firstWritesFirst ? "a.sqlite" : "b.sqlite")).string();
    { pm::SettingsStore(path, nullptr).setInt("UnlockLevels", 1); }
    pm::SettingsStore first(path, sink());
    if (firstWritesFirst) unlock(first, 8);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<std::string> said;
      pm::SettingsStore second(path, [&](const std::string& m) { said.push_back(m); });
      const bool sawCurrent = second.getInt("UnlockLevels") == (firstWritesFirst ? 8 : 1);
      // In the first order the maximum of 8 and 3 stays 8. In the second the maximum of 1 and 3 is
      // 3, which only this instance may see.
      unlock(second, 3);
      const bool toldSo = said.size() == 1 && said[0].find("another instance") != std::string::npos;
      // _exit ends the child without running destructors, so its inherited copy of first does not
      // close here and the rest of the test does not run twice.
      _exit(sawCurrent && toldSo && second.getInt("UnlockLevels") == (firstWritesFirst ? 8 : 3) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the second instance reads the file, says it will not save and keeps its own changes in memory";
    if (!firstWritesFirst) unlock(first, 8);
    // The file holds 8 in both orders; the 3 from the second instance never reaches it.
    EXPECT_EQ(queryInt(path, "SELECT value FROM settings WHERE key = 'UnlockLevels'"), 8);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
  // Once the first instance is gone, the next one saves again.
  pm::SettingsStore later((dir_ / "a.sqlite").string(), sink());
  // The first instance was destroyed at the end of its loop round, which frees the file for a new
  // writer.
  later.setInt("UnlockLevels", 9);
  EXPECT_EQ(queryInt(dir_ / "a.sqlite", "SELECT value FROM settings WHERE key = 'UnlockLevels'"), 9);
  EXPECT_TRUE(errors_.empty());
}

// Saves the environment variables that affect the data folder and restores them afterwards, so
// these tests leave no trace for others in the process.
class DataDirTest : public ::testing::Test {
 protected:
  // A test that changes another variable must add it here, or the change will outlast the test.
  static constexpr const char* kVars[] = {"PATROLMECH_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  void SetUp() override {
    for (const char* var : kVars) {
      const char* value = std::getenv(var);
      // Copied into a string because later setenv calls may invalidate the pointer from getenv. An
      // unset variable is kept as nullopt, distinct from one set to empty.
      saved_[var] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (const auto& [var, value] : saved_) set(var.c_str(), value);
  }
  // nullopt removes the variable, while an empty string sets it to empty; the cases below need
  // both.
  static void set(const char* var, const std::optional<std::string>& value) {
    if (value)
      setenv(var, value->c_str(), 1);
    else
      unsetenv(var);
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(DataDirTest, ResolutionOrder) {
  using Opt = std::optional<std::string>;
  struct Case {
    const char* what;
    std::string overrideDir;
    Opt patrol, xdg, home;
    fs::path expected;
  };
  // Each row removes or spoils the source that won before it. The option and the program's own
  // variable name the folder itself, while the XDG and home locations get a subfolder. The XDG
  // rules require an absolute path, so a relative one counts as unset.
  const std::vector<Case> cases = {
      {"option wins", "/opt/pm", "/env/pm", "/xdg", "/home/u", "/opt/pm"},
      {"env beats xdg", "", "/env/pm", "/xdg", "/home/u", "/env/pm"},
      {"empty env ignored", "", "", "/xdg", "/home/u", "/xdg/patrolmech"},
      {"relative xdg ignored", "", std::nullopt, "rel/xdg", "/home/u", "/home/u/.local/share/patrolmech"},
      {"empty xdg ignored", "", std::nullopt, "", "/home/u", "/home/u/.local/share/patrolmech"},
      {"nothing set but home", "", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/patrolmech"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set("PATROLMECH_DATA_DIR", c.patrol);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(pm::settingsDirectory(c.overrideDir), c.expected);
    // The file name is the same whichever source supplied the folder.
    EXPECT_EQ(pm::settingsFile(c.overrideDir), c.expected / "settings.sqlite");
  }
}

}  // namespace
