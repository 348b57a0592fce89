#include "platform/ui/ad_overlay.h"

#include <cmath>

namespace pm {

void AdOverlay::show(std::string title, double seconds) {
  title_ = std::move(title);
  until_ = engine_.realTime() + seconds;
}

bool AdOverlay::showing() const { return engine_.realTime() < until_; }

int AdOverlay::secondsLeft() const {
  return showing() ? static_cast<int>(std::ceil(until_ - engine_.realTime())) : 0;
}

}  // namespace pm
