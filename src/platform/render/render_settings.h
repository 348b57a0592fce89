// How finely the 3D scene is drawn, as the player (or the command line) sets it, per engine. The
// window reads it every frame and its renderer follows, so a settings screen only sets it here.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_extension.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class RenderSettings : public EngineExtension {
 public:
  static constexpr float kMinScale = 0.5f, kMaxScale = 1.0f;
  // Full scale unless set: with Mesa's software rasteriser the filtered stretch of the scene over
  // the screen costs about what drawing 44 % fewer pixels saves, so only a GPU gains from less.
  static constexpr float kDefaultScale = 1.0f;

  explicit RenderSettings(Engine&) {}

  // The 3D scene's resolution against the screen's, per side. Clamped to kMinScale..kMaxScale; a
  // value that is not a number leaves the scale as it was.
  void setScale(float scale) {
    if (std::isfinite(scale)) scale_ = std::clamp(scale, kMinScale, kMaxScale);
  }
  float scale() const { return scale_; }

  // Low detail, as the settings have it: the effects make less of themselves on slow machines
  // (the window switches its renderer's shadows and fog itself).
  bool lowDetail = false;

 private:
  float scale_ = kDefaultScale;
};

}  // namespace pm
