#include "platform/engine/scheduler.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {
// Clock readings accumulate 1/60 s steps; a due time within this margin counts as reached.
constexpr double kEpsilon = 1e-7;
constexpr double kBucketWidth = 1.0 / 60.0;

int64_t bucketOf(double t) { return static_cast<int64_t>(std::floor(t / kBucketWidth)); }
}  // namespace

uint32_t Scheduler::store(Entry e) {
  if (freeSlots_.empty()) {
    slab_.push_back(std::move(e));
    return static_cast<uint32_t>(slab_.size() - 1);
  }
  uint32_t slot = freeSlots_.back();
  freeSlots_.pop_back();
  slab_[slot] = std::move(e);
  return slot;
}

Scheduler::Entry Scheduler::take(uint32_t slot) {
  Entry e = std::move(slab_[slot]);
  slab_[slot].fn.reset();
  freeSlots_.push_back(slot);
  return e;
}

void Scheduler::cancelInvokes(Id target, const Operation* op) {
  // Rare, so a walk over the slab is fine; a cancelled entry fires as a no-op when due.
  for (Entry& e : slab_) {
    if (e.kind == Kind::Invoke && e.target == target && e.op == op) e.target = Id{};
  }
}

void Scheduler::add(Clock clock, double due, Kind kind, Id target, const Operation* op,
                    std::shared_ptr<std::function<void()>> fn) {
  Buckets& buckets = clock == Clock::Game ? game_ : real_;
  Recent& recent = clock == Clock::Game ? recentGame_ : recentReal_;
  uint32_t slot = store(Entry{due, nextSeq_++, kind, clock, target, op, std::move(fn)});
  int64_t bucket = bucketOf(due);
  if (!recent.keys || recent.bucket != bucket) recent = {bucket, &buckets[bucket]};
  recent.keys->push_back(Key{due, slot});
  ++timed_;
}

void Scheduler::addNow(Kind kind, Id target, double afterFrame) {
  now_.push_back(Entry{afterFrame, nextSeq_++, kind, Clock::Real, target, nullptr, {}});
}

void Scheduler::takeDue(double gameNow, double realNow, uint64_t frame, std::vector<Entry>& out) {
  out.clear();
  due_.clear();
  auto drain = [&](Buckets& buckets, Recent& recent, double now) {
    int64_t last = bucketOf(now + kEpsilon);
    while (!buckets.empty() && buckets.begin()->first <= last) {
      std::vector<Key>& keys = buckets.begin()->second;
      // The last bucket may be due only in part.
      std::erase_if(keys, [&](const Key& k) {
        if (k.due > now + kEpsilon) return false;
        double overdue = std::max(0.0, now - k.due);
        due_.push_back({overdue < kEpsilon ? 0.0 : overdue, slab_[k.slot].seq, k.slot});
        --timed_;
        return true;
      });
      if (!keys.empty()) break;
      if (recent.keys == &keys) recent = {};
      buckets.erase(buckets.begin());
    }
  };
  drain(game_, recentGame_, gameNow);
  drain(real_, recentReal_, realNow);
  // The most overdue first; equal moments in the order they were scheduled.
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
    return a.overdue != b.overdue ? a.overdue > b.overdue : a.seq < b.seq;
  });
  for (const Due& d : due_) out.push_back(take(d.slot));
  if (!now_.empty()) {
    // Not yet overdue in time, these keep their scheduling order after the timed ones.
    nowLater_.clear();
    for (Entry& e : now_) {
      if (e.due < static_cast<double>(frame)) {
        out.push_back(std::move(e));
      } else {
        nowLater_.push_back(std::move(e));
      }
    }
    now_.swap(nowLater_);
  }
}

}  // namespace pm
