// Scene authoring mode: while a scene is being laid out rather than played, components that ask
// for it (by also deriving from RunsWhileAuthoring) get their per-frame step, so authoring aids
// such as the waypoint naming pass run without the game running. Scene builders call
// AuthoringMode::frame() once after laying out what needs it; an editor view would call it every
// frame. During play nothing here runs.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

// Marker base: this component's Update() also runs in authoring frames.
class RunsWhileAuthoring {
 public:
  virtual ~RunsWhileAuthoring() = default;
};

class AuthoringMode : public EngineExtension {
 public:
  explicit AuthoringMode(Engine&) {}

  // True only inside frame(): what an Update() checks to tell authoring from play.
  static bool editing(const Engine& engine);

  // One authoring frame: the Update() of every marked component whose object is active by its own
  // flags up the chain (so it also works inside a scene builder, before lifecycle steps ran).
  void frame(Engine& engine);

 private:
  bool editing_ = false;
};

}  // namespace pm
