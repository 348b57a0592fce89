/*
 * Turns finger events into a walking push and a look drag. `down` gives a finger its role by
 * screen side, `move` shifts the stick's point or adds to the drag, and `take` hands out both and
 * zeroes the drag.
 */
#include "platform/input/touch_sticks.h"

#include <cmath>

namespace pm {

namespace {
bool finite(float x, float y) {
  return std::isfinite(x) && std::isfinite(y);
}
}  // namespace

void TouchSticks::down(int64_t finger, float x, float y, float screenWidth) {
  if (!finite(x, y) || (stick_ && stick_->id == finger) || (look_ && look_->id == finger)) return;
  // On a screen 800 wide, x 399 takes the stick and 400 the look.
  std::optional<Finger>& slot = x < screenWidth / 2 ? stick_ : look_;
  if (!slot) slot = Finger{finger, x, y, x, y};  // a second finger on a held side does nothing
}

void TouchSticks::move(int64_t finger, float x, float y) {
  if (!finite(x, y)) return;
  if (stick_ && stick_->id == finger) {
    stick_->x = x;
    stick_->y = y;
  } else if (look_ && look_->id == finger) {
    lookX_ += (x - look_->x) * lookScale;
    lookY_ -= (y - look_->y) * lookScale;
    look_->x = x;
    look_->y = y;
  }
}

void TouchSticks::up(int64_t finger) {
  if (stick_ && stick_->id == finger) stick_.reset();
  // The drag gathered so far stays for the next `take`.
  if (look_ && look_->id == finger) look_.reset();
}

void TouchSticks::clear() {
  stick_.reset();
  look_.reset();
  lookX_ = lookY_ = 0;
}

TouchSticks::Push TouchSticks::push() const {
  if (!stick_ || stickRadius <= 0) return {};
  float dx = (stick_->x - stick_->originX) / stickRadius;
  float dy = (stick_->originY - stick_->y) / stickRadius;  // up the screen walks forward
  float length = std::sqrt(dx * dx + dy * dy);
  if (length < deadZone) return {};
  // Keeps the direction but limits the length to 1: with a radius of 90, a push of 180 to the
  // right gives 2, then 1.
  if (length > 1) {
    dx /= length;
    dy /= length;
  }
  return {dx, dy};
}

TouchAxes TouchSticks::take() {
  Push p = push();
  TouchAxes out{p.x, p.y, lookX_, lookY_};
  lookX_ = lookY_ = 0;
  return out;
}

}  // namespace pm
