#include "platform/engine/scheduler.h"

#include <algorithm>

namespace pm {

namespace {
// Clock readings accumulate 1/60 s steps; a due time within this margin counts as reached.
constexpr double kEpsilon = 1e-7;
// How long past due an entry is; within the margin it counts as on time, so ties keep their
// scheduling order.
double lateBy(double now, double due) {
  double late = now - due;
  return late >= kEpsilon ? late : 0.0;
}

double overdue(const Scheduler::Entry& e, double gameNow, double realNow) {
  return lateBy(e.clock == Scheduler::Clock::Game ? gameNow : realNow, e.due);
}
}  // namespace

// A product, not a quotient: the division was a fair share of the cost of scheduling a call, and
// any mapping that never decreases keeps the drain correct. std::floor is a library call on the
// baseline x86-64 target.
int64_t Scheduler::bucketOf(double t) {
  double x = t * kBucketsPerSecond;
  auto i = static_cast<int64_t>(x);
  return static_cast<double>(i) > x ? i - 1 : i;
}

std::vector<Scheduler::Entry>& Scheduler::bucketAt(Buckets& buckets, int64_t bucket) {
  auto it = buckets.lower_bound(bucket);
  if (it != buckets.end() && it->first == bucket) return it->second;
  if (spareBuckets_.empty()) return buckets.emplace_hint(it, bucket, std::vector<Entry>{})->second;
  Buckets::node_type node = std::move(spareBuckets_.back());
  spareBuckets_.pop_back();
  node.key() = bucket;
  return buckets.insert(it, std::move(node))->second;
}

void Scheduler::retire(Buckets& buckets, Buckets::iterator it) {
  Buckets::node_type node = buckets.extract(it);
  node.mapped().clear();  // keeps its storage
  if (spareBuckets_.size() < kSpareBuckets) spareBuckets_.push_back(std::move(node));
}

void Scheduler::cancelInvokes(Id target, const Operation* op) {
  // Rare, so a walk over what is pending is fine; a cancelled entry fires as a no-op when due.
  for (auto& [bucket, entries] : game_) {
    for (Entry& e : entries) {
      if (e.kind == Kind::Invoke && e.target == target && e.op == op) e.target = Id{};
    }
  }
}

void Scheduler::addToBucket(Clock clock, double due, Kind kind, Id target, const Operation* op) {
  Buckets& buckets = clock == Clock::Game ? game_ : real_;
  Recent& recent = clock == Clock::Game ? recentGame_ : recentReal_;
  int64_t bucket = bucketOf(due);
  recent = {static_cast<double>(bucket), &bucketAt(buckets, bucket)};
  recent.entries->push_back(Entry{due, nextSeq_++, target, op, kind, clock});
  ++timed_;
}

void Scheduler::add(Clock clock, double due, Kind kind, Id target, const Operation* op,
                    std::shared_ptr<std::function<void()>> fn) {
  if (fn) callbacks_.emplace(nextSeq_, std::move(fn));
  add(clock, due, kind, target, op);
}

std::shared_ptr<std::function<void()>> Scheduler::takeCallback(const Entry& e) {
  auto it = callbacks_.find(e.seq);
  if (it == callbacks_.end()) return {};
  std::shared_ptr<std::function<void()>> fn = std::move(it->second);
  callbacks_.erase(it);
  return fn;
}

void Scheduler::addNow(Kind kind, Id target, double afterFrame) {
  now_.push_back(Entry{afterFrame, nextSeq_++, target, nullptr, kind, Clock::Real});
}

namespace {
// Whether out[from-1..] is in firing order, the entries from `from` on being of one clock read at
// `now`. Entries of the other clock before them are left to the sort.
bool inOrder(const std::vector<Scheduler::Entry>& out, size_t from, double now) {
  if (from == 0) ++from;
  if (from >= out.size()) return true;
  const Scheduler::Entry* prev = &out[from - 1];
  if (prev->clock != out[from].clock) return false;
  double prevLate = lateBy(now, prev->due);
  for (size_t i = from; i < out.size(); ++i) {
    const Scheduler::Entry& e = out[i];
    double late = lateBy(now, e.due);
    if (late != prevLate ? late > prevLate : e.seq < prev->seq) return false;
    prev = &e;
    prevLate = late;
  }
  return true;
}
}  // namespace

void Scheduler::drain(Buckets& buckets, double now, std::vector<Entry>& out, bool& ordered) {
  Recent& recent = &buckets == &game_ ? recentGame_ : recentReal_;
  const double reached = now + kEpsilon;
  const int64_t last = bucketOf(reached);
  while (!buckets.empty() && buckets.begin()->first <= last) {
    std::vector<Entry>& entries = buckets.begin()->second;
    size_t first = out.size();
    if (buckets.begin()->first < last) {
      // Every entry of an earlier bucket is due.
      out.insert(out.end(), entries.begin(), entries.end());
      entries.clear();
    } else {
      // The last bucket may be due only in part; what is not yet due keeps its order.
      size_t kept = 0;
      for (const Entry& e : entries) {
        if (e.due > reached) {
          entries[kept++] = e;
        } else {
          out.push_back(e);
        }
      }
      entries.resize(kept);
    }
    timed_ -= out.size() - first;
    // Checked as they come, so the common batch, already in order, is never sorted.
    if (ordered) ordered = inOrder(out, first, now);
    if (!entries.empty()) break;
    if (recent.entries == &entries) recent = {};
    retire(buckets, buckets.begin());
  }
}

void Scheduler::takeDue(double gameNow, double realNow, uint64_t frame, std::vector<Entry>& out) {
  out.clear();
  bool ordered = true;
  drain(game_, gameNow, out, ordered);
  drain(real_, realNow, out, ordered);
  if (!ordered) {
    // The most overdue first; equal moments in the order they were scheduled.
    std::sort(out.begin(), out.end(), [&](const Entry& a, const Entry& b) {
      double la = overdue(a, gameNow, realNow), lb = overdue(b, gameNow, realNow);
      return la != lb ? la > lb : a.seq < b.seq;
    });
  }
  if (!now_.empty()) {
    // Not yet overdue in time, these keep their scheduling order after the timed ones.
    nowLater_.clear();
    for (const Entry& e : now_) {
      if (e.due < static_cast<double>(frame)) {
        out.push_back(e);
      } else {
        nowLater_.push_back(e);
      }
    }
    now_.swap(nowLater_);
  }
}

}  // namespace pm
