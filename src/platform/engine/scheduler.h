// The one scheduler of the engine: deferred calls by operation name, routine waits on the game
// or the real clock, next-frame waits, timed destroys and woken routines. Each clock keeps its
// entries in buckets of one frame's width ordered by time, so a frame only touches the buckets
// that have come due: its cost follows the entries that are due, not the number pending. Due
// entries run in order of due time (the most overdue first), ties in order of scheduling.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/handle.h"

namespace pm {

class Scheduler {
 public:
  enum class Kind : uint8_t { Invoke, Resume, Destroy, Callback };
  enum class Clock : uint8_t { Game, Real };

  struct Entry {
    double due = 0;
    uint64_t seq = 0;
    Kind kind = Kind::Callback;
    Clock clock = Clock::Game;
    Id target;            // component (Invoke, Callback owner), routine (Resume) or object (Destroy)
    const Operation* op = nullptr;               // Invoke: the operation, resolved when scheduled
    std::shared_ptr<std::function<void()>> fn;   // Callback
  };

  void add(Clock clock, double due, Kind kind, Id target, const Operation* op = nullptr,
           std::shared_ptr<std::function<void()>> fn = {});
  // Entries that run at the routine step of the first frame after frame `afterFrame` (next-frame
  // waits); -1 runs them at the next routine step (woken routines).
  void addNow(Kind kind, Id target, double afterFrame);

  // Moves the entries due at the given clock readings and frame into `out` (cleared first), in
  // firing order. Entries added while that batch runs wait for the next call.
  void takeDue(double gameNow, double realNow, uint64_t frame, std::vector<Entry>& out);

  size_t pending() const { return timed_ + now_.size(); }

  // Drops the deferred calls of `op` on component `target` that have not fired yet.
  void cancelInvokes(Id target, const Operation* op);

 private:
  // Buckets hold small keys; the entries wait in a slab until they are due.
  struct Key {
    double due;
    uint32_t slot;
  };
  using Buckets = std::map<int64_t, std::vector<Key>>;
  uint32_t store(Entry e);
  Entry take(uint32_t slot);

  Buckets game_, real_;
  size_t timed_ = 0;
  // Calls scheduled together tend to share a bucket; remember the last one used per clock.
  struct Recent {
    int64_t bucket = 0;
    std::vector<Key>* keys = nullptr;
  };
  Recent recentGame_, recentReal_;
  std::vector<Entry> now_, nowLater_;
  struct Due {
    double overdue;
    uint64_t seq;
    uint32_t slot;
  };
  std::vector<Due> due_;
  std::vector<Entry> slab_;
  std::vector<uint32_t> freeSlots_;
  uint64_t nextSeq_ = 1;
};

}  // namespace pm
