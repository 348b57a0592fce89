// Owning storage behind weak handles: slots with generations, so a handle to a freed slot never
// reaches the item that reuses it. An item is "killed" (handles read absent) before it is freed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/handle.h"

namespace pm {

template <class T>
class SlotTable {
 public:
  Id insert(std::unique_ptr<T> item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.item = std::move(item);
    s.live = true;
    return Id{index, s.generation};
  }

  // The live item, or null.
  T* get(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return (s.live && s.generation == id.generation) ? s.item.get() : nullptr;
  }

  // The item whether killed or not, until it is freed.
  T* stored(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.item.get() : nullptr;
  }

  void kill(Id id) {
    if (id.index < slots_.size() && slots_[id.index].generation == id.generation)
      slots_[id.index].live = false;
  }

  void release(Id id) {
    if (id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation) return;
    s.item.reset();
    s.live = false;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
  }

  template <class F>
  void forEachStored(F&& f) {
    for (Slot& s : slots_) {
      if (s.item) f(*s.item);
    }
  }
  void clear() {
    slots_.clear();
    free_.clear();
  }

 private:
  struct Slot {
    std::unique_ptr<T> item;
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace pm
