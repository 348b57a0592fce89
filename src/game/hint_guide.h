// First-play hints: a short line at a time, each until the player does what it teaches or for a
// few seconds, then never again on this install (each hint's progress key is set once it is
// done or skipped). The one shown is the first in order whose moment is here, so a player who
// transforms before finding the pedals gets the robot's hints now and the pedals' later. A hint is not modal:
// it is a caption over a plain backdrop with one small skip button, placed clear of the HUD's buttons, so
// every tap meant for the HUD still lands. It stays hidden while time is frozen or a dialog is up, and while
// its own moment has not come (the robot hints wait for the robot form), and its seconds count only while it
// shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"

namespace pm {

class HintGuide : public Component {
  PM_COMPONENT(HintGuide)
 public:
  struct Step {
    ObjRef hint;                    // shown while this step is the current one and its moment is here
    std::string key;                // stored as 1 once the hint is done or skipped
    double seconds = 6;             // real seconds shown before it gives way by itself
    std::function<bool()> applies;  // asked once, at Start: whether this mission offers it at all
    std::function<bool()> moment;   // whether it may show now
    std::function<bool()> done;     // the player did what it teaches
  };
  std::vector<Step> steps;

  void Start() override;
  void Update() override;
  // The current hint's skip button.
  void Skip();

  // The hint showing now; none between hints and after the last.
  ObjRef current() const;

 private:
  void finish(size_t i);
  bool blocked() const;  // time frozen or a dialog up
  std::vector<bool> pending_;
  std::vector<double> shown_;  // real seconds each has been shown
  size_t current_ = SIZE_MAX;  // the step shown now
  bool started_ = false;
};

}  // namespace pm
