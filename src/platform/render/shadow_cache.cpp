#include "platform/render/shadow_cache.h"

#include <algorithm>
#include <cstring>

namespace pm {

namespace {
uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}
// A caster by object and shape: what its stillness is tracked by.
uint64_t casterKey(const DrawItem& it) {
  const Id id = it.object.id();
  return mix(mix(id.index, id.generation), static_cast<uint64_t>(it.mesh));
}
uint64_t poseOf(uint64_t key, const Mat4& world) {
  uint64_t h = key;
  for (size_t i = 0; i < 16; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &world[i], sizeof bits);
    h = mix(h, bits);
  }
  return h;
}
bool sameWindow(const Mat4& a, const Mat4& b) {
  for (size_t i = 0; i < 16; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}
}  // namespace

ShadowPlan ShadowCache::plan(const DrawList& list) {
  ShadowPlan p;
  const std::vector<size_t>& casters = list.sun.casters;
  std::vector<uint64_t> keys(casters.size()), poses(casters.size());
  seen_.clear();
  for (size_t k = 0; k < casters.size(); ++k) {
    const DrawItem& it = list.items[casters[k]];
    const uint64_t key = keys[k] = casterKey(it);
    poses[k] = poseOf(key, it.world);
    Still s{poses[k], 0};
    if (auto was = still_.find(key); was != still_.end() && was->second.pose == s.pose)
      s.frames = was->second.frames + 1;
    // Two items of one object and shape share a key: neither counts as still.
    auto [at, fresh] = seen_.emplace(key, s);
    if (!fresh) at->second.frames = 0;
  }
  still_.swap(seen_);

  const bool windowKept = haveWindow_ && sameWindow(window_, list.sun.viewProjection);
  window_ = list.sun.viewProjection;
  haveWindow_ = true;
  if (!windowKept) {
    // The window moves (the eye drives on): every caster straight into the map, as without a cache.
    staticValid_ = mapIsStatic_ = false;
    p.over = casters;
    return p;
  }
  if (staticValid_) {
    matched_.assign(inStatic_.size(), 0);
    for (size_t k = 0; k < casters.size(); ++k) {
      auto at = std::lower_bound(inStatic_.begin(), inStatic_.end(), poses[k]);
      if (at != inStatic_.end() && *at == poses[k]) {
        matched_[static_cast<size_t>(at - inStatic_.begin())] = 1;
      } else {
        p.over.push_back(casters[k]);
      }
    }
    // Everything in the static map is still there, where it was: it holds.
    if (std::all_of(matched_.begin(), matched_.end(), [](char m) { return m != 0; })) {
      p.map = p.over.empty() && mapIsStatic_ ? ShadowPlan::Map::Keep : ShadowPlan::Map::Layered;
      mapIsStatic_ = p.over.empty();
      return p;
    }
    p.over.clear();
  }
  // The window holds but the static map does not: this frame draws every caster, and the ones
  // that have settled go into a new static map for the frames after.
  p.over = casters;
  mapIsStatic_ = false;
  inStatic_.clear();
  for (size_t k = 0; k < casters.size(); ++k) {
    if (still_[keys[k]].frames < kSettleFrames) continue;
    p.statics.push_back(casters[k]);
    inStatic_.push_back(poses[k]);
  }
  std::sort(inStatic_.begin(), inStatic_.end());
  inStatic_.erase(std::unique(inStatic_.begin(), inStatic_.end()), inStatic_.end());
  staticValid_ = !p.statics.empty();
  p.redrawStatic = staticValid_;
  return p;
}

}  // namespace pm
