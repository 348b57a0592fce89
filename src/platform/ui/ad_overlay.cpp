/*
 * Keeps each timed advertisement as a title and an end time on the engine's real-time clock.
 * Nothing has to tick: whether one shows follows from comparing the two.
 */
#include "platform/ui/ad_overlay.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace pm {

void AdOverlay::show(std::string title, double seconds) {
  title_ = std::move(title);
  until_ = engine_.realTime() + seconds;
}

bool AdOverlay::showing() const {
  return engine_.realTime() < until_;
}

int AdOverlay::secondsLeft() const {
  // With 2.1 s left this gives 3.
  return showing() ? static_cast<int>(std::ceil(until_ - engine_.realTime())) : 0;
}

void AdOverlay::showCard(std::string title, double seconds) {
  cardTitle_ = std::move(title);
  cardUntil_ = engine_.realTime() + seconds;
}

void AdOverlay::showBanner(BannerPlace place, std::string title) {
  banner_ = place;
  bannerTitle_ = place == BannerPlace::None ? std::string() : std::move(title);
}

}  // namespace pm
