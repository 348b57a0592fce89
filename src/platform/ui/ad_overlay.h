// The advertisement a simulated host or SDK is showing right now, so the window can cover the
// game with it and count it down. Only desktop stand-ins write it; it never decides game logic.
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

 private:
  Engine& engine_;
  std::string title_;
  double until_ = 0;
};

}  // namespace pm
