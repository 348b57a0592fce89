// Debug shapes for the scene view: line segments and spheres that authoring aids (the smooth
// curve of a waypoint path, the traffic zone) draw into, per engine. The windowed game draws and
// then clears them each frame; headless runs and tests read them back.
#pragma once

#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

class DebugDraw : public EngineExtension {
 public:
  struct Line {
    Vec3 from, to;
    Color color;
  };
  struct Sphere {
    Vec3 center;
    float radius = 0;
    Color color;
    bool wire = true;  // outline only; otherwise filled (usually translucent)
  };

  explicit DebugDraw(Engine&) {}

  void line(Vec3 from, Vec3 to, Color color = Color::white()) { lines_.push_back({from, to, color}); }
  void sphere(Vec3 center, float radius, Color color, bool wire) {
    spheres_.push_back({center, radius, color, wire});
  }

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Sphere>& spheres() const { return spheres_; }
  void clear() {
    lines_.clear();
    spheres_.clear();
  }

 private:
  std::vector<Line> lines_;
  std::vector<Sphere> spheres_;
};

}  // namespace pm
