// Which shadow casters the sun's map needs drawn this frame. While the sun's snapped window stays
// put, casters that have kept still for a while (buildings, props, a parked car) are drawn once
// into a static map that each frame starts from, and only what moves is drawn over it; a frame
// with nothing moving in the window keeps last frame's map and draws nothing. The depth that
// results is the same as drawing every caster afresh. Decided without GL, so it is testable
// headless.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

namespace pm {

struct ShadowPlan {
  enum class Map {
    Keep,     // last frame's map is this frame's: draw nothing
    Fresh,    // clear the map and draw `over` (every caster) into it
    Layered,  // copy the static map into the map, then draw `over` on top
  };
  Map map = Map::Fresh;
  // Redraw the static map with `statics` (cleared first); the map this frame is Fresh.
  bool redrawStatic = false;
  std::vector<size_t> statics;  // into DrawList::items
  std::vector<size_t> over;     // likewise
};

class ShadowCache {
 public:
  // Frames a caster keeps the same pose before it goes into the static map.
  static constexpr int kSettleFrames = 30;

  ShadowPlan plan(const DrawList& list);

 private:
  struct Still {
    uint64_t pose = 0;
    int frames = 0;
  };
  std::unordered_map<uint64_t, Still> still_, seen_;  // by caster; seen_ is the next frame's
  std::vector<uint64_t> inStatic_;                    // poses in the static map, sorted
  std::vector<char> matched_;
  Mat4 window_{};
  bool haveWindow_ = false, staticValid_ = false, mapIsStatic_ = false;
};

}  // namespace pm
