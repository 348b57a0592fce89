/*
 * Moves each part between two poses by an eased share of the time since OnEnable, which restarts
 * the change and puts the parts in their first pose at once.
 */
#include "platform/render/unfold.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Unfold, ::pm::Component, [](auto&) {})

float Unfold::progress() const {
  if (duration <= 0) return 1;
  return std::clamp(static_cast<float>((engine().time() - started_) / duration), 0.0f, 1.0f);
}

void Unfold::OnEnable() {
  started_ = engine().time();
  pose(0);
}

void Unfold::Update() {
  pose(progress());
}

void Unfold::pose(float k) {
  for (const Part& p : parts) {
    GameObject* g = p.object.get();
    if (!g) continue;
    // With delay 0.5, k = 0.75 gives 0.25 / 0.5 = 0.5: the part sets off late, moves twice as fast
    // and still arrives at k = 1.
    float t = std::clamp((k - p.delay) / std::max(1 - p.delay, 1e-3f), 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);  // eased at both ends, as machinery moves
    g->setLocalPosition(p.from.at + (p.to.at - p.from.at) * t);
    g->setLocalScale(p.from.size + (p.to.size - p.from.size) * t);
    g->setLocalRotation(Quat::euler(p.flip * std::sin(3.14159265f * t), 0, 0));
  }
}

}  // namespace pm
