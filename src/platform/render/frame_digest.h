// Whether a frame needs drawing at all. A still menu or a paused mission builds the same draw list
// turn after turn; drawing and presenting it again only burns the battery. The digest sums up
// everything a back end draws from a list, and the gate compares it with what is on screen. No
// SDL or GL here, so a browser's animation frame can ask the same question.
#pragma once

#include <cstdint>

#include "platform/render/draw_list.h"

namespace pm {

// A 64-bit hash of what a list shows: the framebuffer's size, the camera, the sun and its casters,
// the lights, every item's shape, transform and material, the debug lines and every UI item as it
// is drawn. Lists that draw the same picture give the same digest.
uint64_t drawListDigest(const DrawList& list);

class RedrawGate {
 public:
  // The picture on screen can no longer be trusted (the window was exposed or resized, the back
  // end's settings changed): the next frame is drawn whatever it holds.
  void invalidate() { valid_ = false; }

  // True when a frame of this digest must be drawn; it is then taken as the one on screen.
  bool shouldDraw(uint64_t digest) {
    if (valid_ && digest == shown_) {
      ++skipped_;
      return false;
    }
    valid_ = true;
    shown_ = digest;
    ++drawn_;
    return true;
  }

  uint64_t drawn() const { return drawn_; }
  uint64_t skipped() const { return skipped_; }

 private:
  bool valid_ = false;
  uint64_t shown_ = 0;
  uint64_t drawn_ = 0, skipped_ = 0;
};

}  // namespace pm
