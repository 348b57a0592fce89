// Repairs that a kill or a full disk cannot turn into lost progress, files of a newer version, and
// instance locks that cannot be had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/settings/settings_fixture.h"
#include "platform/settings/settings_store.h"

namespace {

using namespace settings_fixture;
using Fault = pm::SettingsStore::Fault;

constexpr int kRows = 40;

// Every row still reads; only the key index is hit, so the file fails its integrity check.
void damageIndex(const fs::path& f) {
  writeBigDatabase(f, kRows);
  const auto root = static_cast<size_t>(
      queryInt(f, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'settings'"));
  const auto pageSize = static_cast<size_t>(queryInt(f, "PRAGMA page_size"));
  ASSERT_GT(root, 1u);
  std::string bytes = readFile(f);
  bytes.replace((root - 1) * pageSize, 16, std::string(16, '\xee'));
  writeFile(f, bytes);
}

Entries allRows() {
  Entries rows;
  for (int i = 0; i < kRows; ++i) rows.emplace_back("key-" + std::to_string(i) + std::string(80, 'x'), i);
  std::sort(rows.begin(), rows.end());
  return rows;
}

struct NamedFault {
  Fault point;
  const char* name;
};
const NamedFault kRepairSteps[] = {
    {Fault::RepairBuild, "build"},     {Fault::RepairCommit, "commit"},
    {Fault::RepairSync, "sync"},       {Fault::RepairSetAside, "set aside"},
    {Fault::RepairReplace, "replace"}, {Fault::RepairSyncFolder, "sync folder"},
};

class SettingsRepairTest : public SettingsStoreTest {
 protected:
  // After the repair has run to its end (in the next start, when a kill cut it short): every row
  // is in the store, the damaged file is kept once as it was, and the store opens quietly.
  void expectRepaired(const std::string& damagedBytes, const Entries& want) {
    const std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u) << allErrors();
    EXPECT_EQ(readFile(aside[0]), damagedBytes);
    EXPECT_FALSE(fs::exists(file() + ".repair"));
    errors_.clear();
    pm::SettingsStore reopened(file(), sink());
    EXPECT_EQ(reopened.all(), want);
    EXPECT_TRUE(errors_.empty()) << allErrors();
  }
};

TEST_F(SettingsRepairTest, AKillAtAnyStepOfARepairLosesNoRow) {
  for (const NamedFault& step : kRepairSteps) {
    SCOPED_TRACE(step.name);
    for (const fs::path& p : std::vector<fs::path>(fs::directory_iterator(dir_), {})) fs::remove(p);
    damageIndex(file());
    const std::string damaged = readFile(file());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      pm::SettingsStore::setFaultHook([&](Fault at) {
        if (at == step.point) raise(SIGKILL);
        return 0;
      });
      pm::SettingsStore store(file(), [](const std::string&) {});
      _exit(3);  // the step was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    errors_.clear();
    {
      pm::SettingsStore next(file(), sink());
      EXPECT_EQ(next.all(), allRows()) << allErrors();
    }
    expectRepaired(damaged, allRows());
  }
}

TEST_F(SettingsRepairTest, ARepairThatCannotBeWrittenPlaysOnTheRowsAndFinishesWhenThereIsRoom) {
  for (const NamedFault& step : kRepairSteps) {
    if (step.point == Fault::RepairSyncFolder) continue;  // the new file is already in place there
    SCOPED_TRACE(step.name);
    for (const fs::path& p : std::vector<fs::path>(fs::directory_iterator(dir_), {})) fs::remove(p);
    damageIndex(file());
    const std::string damaged = readFile(file());
    bool full = true;
    pm::SettingsStore::setFaultHook([&](Fault at) { return full && at == step.point ? ENOSPC : 0; });
    errors_.clear();
    {
      pm::SettingsStore store(file(), sink());
      ASSERT_EQ(errors_.size(), 1u) << allErrors();
      EXPECT_NE(errors_[0].find("playing on the " + std::to_string(kRows) + " settings"), std::string::npos)
          << errors_[0];
      EXPECT_NE(errors_[0].find(std::strerror(ENOSPC)), std::string::npos) << errors_[0];
      EXPECT_EQ(store.all(), allRows());
      EXPECT_EQ(readFile(file()), damaged) << "nothing moves before the new file can be written";
      EXPECT_LE(asideFiles().size(), 1u);  // at most a second name for the damaged file

      store.setInt("RemoveAd", 1);  // still full: kept in the run
      EXPECT_TRUE(store.pending());
      full = false;
      store.setInt("Color", 2);  // room again: the repair lands with this run's values
      EXPECT_FALSE(store.pending());
      EXPECT_NE(errors_.back().find("repaired"), std::string::npos) << allErrors();
    }
    Entries want = allRows();
    want.emplace_back("Color", 2);
    want.emplace_back("RemoveAd", 1);
    std::sort(want.begin(), want.end());
    expectRepaired(damaged, want);
  }
}

// An earlier version set the damaged file aside first; killed before its copy committed, it left
// an empty store that later starts opened without a word.
TEST_F(SettingsRepairTest, ARepairAnEarlierVersionLeftUnfinishedIsCompleted) {
  const std::string aside = file() + ".damaged-" + utcStamp(std::time(nullptr));
  writeBigDatabase(aside, kRows);
  execSql(file(), "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
  {
    pm::SettingsStore store(file(), sink());
    EXPECT_EQ(store.all(), allRows());
    ASSERT_EQ(errors_.size(), 1u) << allErrors();
    EXPECT_NE(errors_[0].find("recovered " + std::to_string(kRows)), std::string::npos) << errors_[0];
    store.eraseAll();  // the player's own erase is not undone by the copy
  }
  errors_.clear();
  pm::SettingsStore reopened(file(), sink());
  EXPECT_TRUE(reopened.all().empty());
  EXPECT_TRUE(errors_.empty()) << allErrors();
}

TEST_F(SettingsRepairTest, AFileOfANewerVersionIsReadAndNeverWritten) {
  struct Case {
    const char* name;
    const char* sql;
    Entries reads;
  };
  const std::vector<Case> cases = {
      {"keyed by key and profile",
       "CREATE TABLE settings(key TEXT, profile TEXT, value INTEGER, PRIMARY KEY(key, profile));"
       "INSERT INTO settings VALUES('UnlockLevels', 'a', 7), ('UnlockLevels', 'b', 2), ('Color', 'a', 1);",
       {{"Color", 1}, {"UnlockLevels", 7}}},
      {"a trigger calling a function this version lacks",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
       "INSERT INTO settings VALUES('UnlockLevels', 7);"
       "CREATE TRIGGER audit AFTER UPDATE ON settings BEGIN SELECT newer_audit(new.key); END;"
       "CREATE TRIGGER audit_new AFTER INSERT ON settings BEGIN SELECT newer_audit(new.key); END;",
       {{"UnlockLevels", 7}}},
      {"no primary key",
       "CREATE TABLE settings(key TEXT, value INTEGER); INSERT INTO settings VALUES('a', 5), ('a', 3);",
       {{"a", 5}}},
      {"other columns",
       "CREATE TABLE settings(name TEXT, level REAL); INSERT INTO settings VALUES('volume', 0.5);",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    execSql(file(), c.sql);
    const std::string before = readFile(file());
    errors_.clear();
    {
      pm::SettingsStore store(file(), sink());
      EXPECT_EQ(store.all(), c.reads);
      ASSERT_EQ(errors_.size(), 1u) << allErrors();
      EXPECT_NE(errors_[0].find("newer version"), std::string::npos) << errors_[0];
      store.setInt("UnlockLevels", 1);
      store.eraseAll();
      store.setInt("Color", 3);
      EXPECT_EQ(store.getInt("Color"), 3);
    }
    EXPECT_EQ(readFile(file()), before);
    EXPECT_TRUE(asideFiles().empty());
  }
  // A second instance, locked out, reads such a file the same way.
  fs::remove(file());
  execSql(file(), cases[0].sql);
  pm::SettingsStore first(file(), nullptr);
  pm::SettingsStore second(file(), nullptr);
  EXPECT_EQ(second.all(), cases[0].reads);
}

TEST_F(SettingsRepairTest, ALockThatCannotBeHadNeverRunsUnlocked) {
  { pm::SettingsStore(file(), nullptr).setInt("UnlockLevels", 8); }
  struct Case {
    const char* name;
    int injected;  // 0: a real lock path that is a folder
    const char* says;
  };
  const std::vector<Case> cases = {
      {"lock path is a folder", 0, "remove"},
      {"no locks on this file system", ENOLCK, "does not support locks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file() + ".lock");
    if (!c.injected) fs::create_directory(file() + ".lock");
    pm::SettingsStore::setFaultHook([&](Fault at) { return at == Fault::Lock ? c.injected : 0; });
    errors_.clear();
    {
      pm::SettingsStore store(file(), sink());
      EXPECT_EQ(store.getInt("UnlockLevels"), 8);
      store.setInt("UnlockLevels", 4);
      ASSERT_EQ(errors_.size(), 1u) << allErrors();
      EXPECT_EQ(errors_[0].find("another instance of the game is using"), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find(std::strerror(c.injected ? c.injected : EISDIR)), std::string::npos)
          << errors_[0];
      EXPECT_NE(errors_[0].find(c.says), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find("will not save"), std::string::npos) << errors_[0];
    }
    EXPECT_EQ(queryInt(file(), "SELECT value FROM settings WHERE key = 'UnlockLevels'"), 8);
  }
}

// A shared folder where another user left a private lock file: this user can neither lock it nor
// replace it, and must not run unlocked. Needs root to play the two users.
TEST_F(SettingsRepairTest, AnotherUsersPrivateLockFileMakesTheStoreReadOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  fs::permissions(dir_, fs::perms::all);
  { pm::SettingsStore(file(), nullptr).setInt("UnlockLevels", 8); }  // leaves a 0600 lock of root's
  fs::permissions(file(), fs::perms::all);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    std::vector<std::string> said;
    {
      pm::SettingsStore store(file(), [&](const std::string& m) { said.push_back(m); });
      store.setInt("UnlockLevels", 4);
    }
    const bool told = said.size() == 1 && said[0].find(std::strerror(EACCES)) != std::string::npos &&
                      said[0].find("will not save") != std::string::npos;
    _exit(told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(queryInt(file(), "SELECT value FROM settings WHERE key = 'UnlockLevels'"), 8);
}

TEST_F(SettingsRepairTest, TheDataFolderIsPrivateWhateverTheUmask) {
  const mode_t old = umask(0);
  { pm::SettingsStore store((dir_ / "data" / "deeper" / "settings.sqlite").string(), sink()); }
  umask(old);
  for (const fs::path& p : {dir_ / "data", dir_ / "data" / "deeper"}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
}

}  // namespace
