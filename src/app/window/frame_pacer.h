// Keeps a windowed frame from ending before its share of the display's refresh. With vsync on the
// swap already waits and the pacer has nothing left to wait; with vsync off or unavailable (Xvfb,
// some drivers) it sleeps out the rest of the frame instead of spinning a core on a still menu.
#pragma once

namespace pm {

class FramePacer {
 public:
  // `rate`: frames a second; anything not above 0 falls back to 60.
  explicit FramePacer(double rate) : period_(1.0 / (rate > 0 ? rate : 60.0)) {}

  // Seconds still to wait when a frame began at `start` and it is now `now` (both in seconds of
  // one clock). A frame that ran late waits nothing and moves the schedule to now, so one stall
  // is not followed by a burst of unpaced frames.
  double waitFor(double start, double now) {
    if (next_ < start) next_ = start;
    next_ += period_;
    if (next_ <= now) {
      next_ = now;
      return 0;
    }
    return next_ - now;
  }

  double period() const { return period_; }

 private:
  double period_;
  double next_ = -1e300;
};

}  // namespace pm
