// Touch controls of the on-foot game, as mobile shooters have them: a finger that goes down on the
// left half of the screen (and not on a button) holds a virtual stick centred where it went down,
// and its push walks; a finger that goes down on the right half drags to look. Each finger keeps
// its role until it lifts, wherever it moves, and any number of other fingers can press buttons
// at the same time. Positions are in the window's units, y growing downwards.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/math.h"

namespace pm {

struct TouchAxes {
  float moveX = 0, moveY = 0;  // the stick: right and forward, within the unit circle
  float lookX = 0, lookY = 0;  // the drag since the last take: right and up, in look units
  bool operator==(const TouchAxes&) const = default;
};

class TouchSticks {
 public:
  float stickRadius = 90;   // window units of push for a full walk
  float deadZone = 0.12f;   // pushes shorter than this part of the radius stand still
  float lookScale = 0.12f;  // look units per window unit dragged

  // A finger that went down away from every button.
  void down(int64_t finger, float x, float y, float screenWidth);
  void move(int64_t finger, float x, float y);
  void up(int64_t finger);
  void clear();

  // The stick's push now and the look drag gathered since the last call, which starts afresh.
  TouchAxes take();
  // The push alone, without taking the drag.
  float moveX() const { return push().x; }
  float moveY() const { return push().y; }
  bool stickHeld() const { return stick_.has_value(); }
  bool lookHeld() const { return look_.has_value(); }

 private:
  struct Finger {
    int64_t id;
    float originX, originY;  // the stick's centre, or the last point of the drag
    float x, y;
  };
  struct Push {
    float x = 0, y = 0;
  };
  Push push() const;
  std::optional<Finger> stick_, look_;
  float lookX_ = 0, lookY_ = 0;
};

}  // namespace pm
