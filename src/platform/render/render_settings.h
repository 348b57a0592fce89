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
  // A software rasteriser's work follows the pixel count; at 0.75 of each side (56 % of the
  // pixels) a 1280 x 720 frame keeps its budget on a busy four-core machine and still looks sharp.
  static constexpr float kDefaultScale = 0.75f;

  explicit RenderSettings(Engine&) {}

  // The 3D scene's resolution against the screen's, per side. Clamped to kMinScale..kMaxScale; a
  // value that is not a number leaves the scale as it was.
  void setScale(float scale) {
    if (std::isfinite(scale)) scale_ = std::clamp(scale, kMinScale, kMaxScale);
  }
  float scale() const { return scale_; }

 private:
  float scale_ = kDefaultScale;
};

}  // namespace pm
