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

  // Plain data, so a due call is copied out of its bucket, not moved member by member.
  struct Entry {
    double due = 0;
    uint64_t seq = 0;
    Id target;  // component (Invoke, Callback owner), routine (Resume) or object (Destroy)
    const Operation* op = nullptr;  // Invoke: the operation, resolved when scheduled
    Kind kind = Kind::Callback;
    Clock clock = Clock::Game;
  };

  void add(Clock clock, double due, Kind kind, Id target, const Operation* op = nullptr) {
    // Most entries go where the one before went; that takes two comparisons and no rounding.
    Recent& recent = clock == Clock::Game ? recentGame_ : recentReal_;
    double at = due * kBucketsPerSecond;
    if (recent.entries && at >= recent.low && at < recent.low + 1) {
      recent.entries->push_back(Entry{due, nextSeq_++, target, op, kind, clock});
      ++timed_;
    } else {
      addToBucket(clock, due, kind, target, op);
    }
  }
  // A Callback entry; its function waits beside the entries until takeCallback() hands it over.
  void add(Clock clock, double due, Kind kind, Id target, const Operation* op,
           std::shared_ptr<std::function<void()>> fn);
  std::shared_ptr<std::function<void()>> takeCallback(const Entry& e);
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
  // The entries wait in their bucket itself: a due call is one copy out, with no slab between.
  using Buckets = std::map<int64_t, std::vector<Entry>>;
  std::vector<Entry>& bucketAt(Buckets& buckets, int64_t bucket);
  void addToBucket(Clock clock, double due, Kind kind, Id target, const Operation* op);
  // Buckets are one frame wide: bucket b holds due times t with floor(t * kBucketsPerSecond) == b.
  static constexpr double kBucketsPerSecond = 60.0;
  static int64_t bucketOf(double t);
  void retire(Buckets& buckets, Buckets::iterator it);
  // Appends the due entries of one clock; `ordered` turns false if `out` leaves firing order.
  void drain(Buckets& buckets, double now, std::vector<Entry>& out, bool& ordered);

  Buckets game_, real_;
  size_t timed_ = 0;
  // Calls scheduled together tend to share a bucket; remember the last one used per clock.
  struct Recent {
    double low = 0;  // the bucket number, as the lowest due time it holds times kBucketsPerSecond
    std::vector<Entry>* entries = nullptr;
  };
  Recent recentGame_, recentReal_;
  // Emptied buckets kept for reuse, node and storage, so a steady frame allocates nothing. A few
  // cover the buckets that come and go each frame.
  static constexpr size_t kSpareBuckets = 16;
  std::vector<Buckets::node_type> spareBuckets_;
  std::vector<Entry> now_, nowLater_;
  std::map<uint64_t, std::shared_ptr<std::function<void()>>> callbacks_;  // by entry seq
  uint64_t nextSeq_ = 1;
};

}  // namespace pm
