// Writes progress through the engine's settings in an endless, predictable sequence so a test can
// kill it at any moment and check what survived.
//
//   patrolmech-settings-writer init FILE        the keys that must never change afterwards
//   patrolmech-settings-writer write FILE       continue the sequence until killed
//   patrolmech-settings-writer check FILE PREV  verify the store; print the last completed step
//   patrolmech-settings-writer full FILE        writes with the file size capped (a full disk)
//   patrolmech-settings-writer locked FILE      a write while another connection holds the lock, retried
//   patrolmech-settings-writer damage FILE      hits the key index of a store that `init` wrote
//   patrolmech-settings-writer repair-full FILE FILLER  opens a damaged store on a full disk, plays
//                                               on its rows, removes FILLER and sees the repair land
//
// Step n writes kProgressKeys[n % size] = n, so the store must hold, for one n, exactly the values
// of steps up to n. Exit codes: 0 fine, 1 the store is not as it must be, 2 bad command line.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/progress_keys.h"
#include "platform/engine/engine.h"

namespace {

// The game's own progress keys: picking a mission, unlocking, choosing a skin, buying ad-free.
constexpr std::array<const char*, 4> kProgressKeys = {pm::keys::LevelNo, pm::keys::UnlockLevels,
                                                      pm::keys::Color, pm::keys::RemoveAd};
const std::map<std::string, int32_t> kFixed = {{"Volume", 7}, {"FirstRunDone", 1}, {"Sensitivity", -3}};

std::unique_ptr<pm::Engine> openEngine(const std::string& file) {
  pm::EngineConfig config;
  config.settingsFile = file;
  return std::make_unique<pm::Engine>(config);
}

// The last step whose value is in the store, or -1 before the first.
int32_t lastStep(const pm::Settings& s) {
  int32_t last = -1;
  for (const char* key : kProgressKeys)
    if (s.hasKey(key)) last = std::max(last, s.getInt(key));
  return last;
}

int fail(const std::string& why) {
  std::cerr << "settings-writer: " << why << "\n";
  return 1;
}

// Everything written before step `last`, and nothing else, must be there.
int verify(pm::Engine& engine, int32_t last, std::vector<std::string> extraKeys = {}) {
  const pm::Settings& s = engine.settings();
  if (!engine.errors().lines().empty()) return fail("opening reported: " + engine.errors().lines().front());
  const int32_t size = static_cast<int32_t>(kProgressKeys.size());
  std::map<std::string, int32_t> want = kFixed;
  for (int32_t k = 0; k < size; ++k) {
    int32_t step = last - ((last - k) % size + size) % size;  // the latest step <= last on key k
    if (step >= 0) want[kProgressKeys[k]] = step;
  }
  std::map<std::string, int32_t> have;
  for (const auto& [key, value] : s.all()) have[key] = value;
  for (const std::string& key : extraKeys) have.erase(key);
  if (have != want) {
    std::string seen;
    for (const auto& [key, value] : have) seen += " " + key + "=" + std::to_string(value);
    return fail("after step " + std::to_string(last) + " the store holds:" + seen);
  }
  return 0;
}

int init(const std::string& file) {
  auto engine = openEngine(file);
  for (const auto& [key, value] : kFixed) engine->settings().setInt(key, value);
  return verify(*engine, -1);
}

int write(const std::string& file) {
  auto engine = openEngine(file);
  for (int32_t n = lastStep(engine->settings()) + 1;; ++n) {
    engine->settings().setInt(kProgressKeys[n % kProgressKeys.size()], n);
    if (!engine->errors().lines().empty()) return fail("write reported: " + engine->errors().lines().front());
  }
}

int check(const std::string& file, int32_t previous) {
  auto engine = openEngine(file);
  const int32_t last = lastStep(engine->settings());
  // The kill may land in the step after the last one seen, never before it.
  if (last < previous)
    return fail("step went back from " + std::to_string(previous) + " to " + std::to_string(last));
  if (int rc = verify(*engine, last)) return rc;
  std::cout << last << "\n";
  return 0;
}

// Writes until one fails, then checks the run keeps the value and the disk keeps what came before.
int full(const std::string& file) {
  std::vector<std::string> filler;
  int32_t last = -1;
  {
    auto engine = openEngine(file);
    last = lastStep(engine->settings());
    if (int rc = verify(*engine, last)) return rc;
    signal(SIGXFSZ, SIG_IGN);  // a write past the cap then fails with EFBIG instead of killing us
    const rlim_t cap = static_cast<rlim_t>(std::filesystem::file_size(file)) + 8192;
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return fail("cannot cap the file size");
    // Long keys fill pages fast.
    for (int i = 0; engine->errors().lines().empty(); ++i) {
      if (i > 10000) return fail("the capped file never filled up");
      filler.push_back("Filler" + std::to_string(i) + std::string(300, 'x'));
      engine->settings().setInt(filler.back(), i);
    }
    const std::string error = engine->errors().lines().front();
    std::cerr << "settings-writer: reported as expected: " << error << "\n";
    if (error.find(filler.back()) == std::string::npos) return fail("the error does not name the key");
    if (engine->settings().getInt(filler.back()) != static_cast<int32_t>(filler.size()) - 1)
      return fail("the failed write does not read back in the run");
    engine->settings().setInt(kProgressKeys[(last + 1) % kProgressKeys.size()],
                              last + 1);  // the game goes on
  }
  // The failed key must not be on disk; every key before it must be, and a later progress write
  // may or may not have found room.
  auto engine = openEngine(file);
  std::vector<std::string> stored(filler.begin(), filler.end() - 1);
  for (size_t i = 0; i < stored.size(); ++i)
    if (engine->settings().getInt(stored[i]) != static_cast<int32_t>(i)) return fail("lost " + stored[i]);
  if (engine->settings().hasKey(filler.back())) return fail("the failed write reached the disk");
  return verify(*engine, lastStep(engine->settings()), stored);
}

// Another connection holding the write lock makes writes fail, as a full disk would; the failed
// write is kept and lands on the engine's own retry once the lock is gone.
int locked(const std::string& file) {
  int32_t last = -1;
  {
    auto engine = openEngine(file);
    last = lastStep(engine->settings());
    sqlite3* other = nullptr;
    if (sqlite3_open(file.c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail("cannot take the lock");
    const char* key = kProgressKeys[(last + 1) % kProgressKeys.size()];
    engine->settings().setInt(key, last + 1);
    engine->runFrame(3.0);  // a retry while it is still locked fails quietly
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const auto& said = engine->errors().lines();
    if (said.size() != 1) return fail("expected one reported failure");
    std::cerr << "settings-writer: reported as expected: " << said.front() << "\n";
    if (engine->settings().getInt(key) != last + 1)
      return fail("the failed write does not read back in the run");
    engine->runFrame(3.0);
    if (said.size() != 2 || said.back().find("saved 1 pending") == std::string::npos)
      return fail("the retry did not save the pending write");
    std::cerr << "settings-writer: " << said.back() << "\n";
  }
  auto engine = openEngine(file);
  return verify(*engine, last + 1);
}

// Overwrites the start of the key index's root page: every row still reads, the integrity check
// fails, and the store must be repaired.
int damage(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* q = nullptr;
  long root = 0, pageSize = 0;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db,
                         "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                         "WHERE type = 'index' AND tbl_name = 'settings'",
                         -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW) {
    root = sqlite3_column_int(q, 0);
    pageSize = sqlite3_column_int(q, 1);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  if (root < 2 || pageSize <= 0) return fail("no key index to damage");
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((root - 1) * pageSize);
  f.write(std::string(16, '\xee').data(), 16);
  return f ? 0 : fail("cannot write " + file);
}

// A damaged store on a full disk: its rows are played on from memory and nothing moves; once
// FILLER is gone the engine's retry writes the repaired store.
int repairFull(const std::string& file, const std::string& filler) {
  {
    auto engine = openEngine(file);
    const auto& said = engine->errors().lines();
    if (said.size() != 1 || said[0].find("cannot be written") == std::string::npos)
      return fail("expected the repair to wait for room, got: " + (said.empty() ? "nothing" : said[0]));
    std::cerr << "settings-writer: reported as expected: " << said[0] << "\n";
    std::map<std::string, int32_t> have;
    for (const auto& [key, value] : engine->settings().all()) have[key] = value;
    if (have != kFixed) return fail("the rows that read are not played on");
    engine->runFrame(3.0);  // still full: the retry waits quietly
    if (said.size() != 1) return fail("a retry on a full disk said more: " + said.back());
    std::filesystem::remove(filler);
    engine->runFrame(3.0);
    if (said.size() != 2 || said.back().find("repaired") == std::string::npos)
      return fail("the repair did not land once there was room");
    std::cerr << "settings-writer: " << said.back() << "\n";
  }
  auto engine = openEngine(file);
  return verify(*engine, -1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "init") return init(args[1]);
  if (args.size() == 2 && args[0] == "write") return write(args[1]);
  if (args.size() == 3 && args[0] == "check") return check(args[1], std::atoi(args[2].c_str()));
  if (args.size() == 2 && args[0] == "full") return full(args[1]);
  if (args.size() == 2 && args[0] == "locked") return locked(args[1]);
  if (args.size() == 2 && args[0] == "damage") return damage(args[1]);
  if (args.size() == 3 && args[0] == "repair-full") return repairFull(args[1], args[2]);
  std::cerr << "usage: patrolmech-settings-writer init|write|full|locked|damage FILE | check FILE PREVIOUS | "
               "repair-full FILE FILLER\n";
  return 2;
}
