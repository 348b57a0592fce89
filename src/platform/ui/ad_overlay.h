// The advertisements a simulated host or SDK is showing right now, so the window can draw them: a
// full-screen one that covers the game and counts down, a native card beside the game for a few
// seconds, and a banner strip until it is hidden. Only desktop stand-ins write it; it never
// decides game logic.
#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace pm {

class AdOverlay : public EngineExtension {
 public:
  explicit AdOverlay(Engine& engine) : engine_(engine) {}

  // Shows `title` for `seconds` of real time (a later show replaces an earlier one).
  void show(std::string title, double seconds);
  bool showing() const;
  const std::string& title() const { return title_; }
  // Whole seconds left, rounded up; 0 when nothing shows.
  int secondsLeft() const;

  // A native advertisement: a card that leaves the game playable.
  void showCard(std::string title, double seconds);
  bool cardShowing() const { return engine_.realTime() < cardUntil_; }
  const std::string& cardTitle() const { return cardTitle_; }

  enum class BannerPlace { None, Top, Bottom };
  void showBanner(BannerPlace place, std::string title);
  BannerPlace banner() const { return banner_; }
  const std::string& bannerTitle() const { return bannerTitle_; }

 private:
  Engine& engine_;
  std::string title_;
  double until_ = 0;
  std::string cardTitle_;
  double cardUntil_ = 0;
  BannerPlace banner_ = BannerPlace::None;
  std::string bannerTitle_;
};

}  // namespace pm
