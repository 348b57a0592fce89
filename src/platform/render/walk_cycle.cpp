#include "platform/render/walk_cycle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/eye_view.h"

namespace pm {

PM_DEFINE_COMPONENT(WalkCycle, ::pm::Component, [](auto&) {})

namespace {
constexpr float kFigureRadius = 2;
}  // namespace

void WalkCycle::Update() {
  const float dt = static_cast<float>(engine().deltaTime());
  Vec3 at = gameObject().position();
  if (!started_ || dt <= 0) {
    last_ = at;
    started_ = true;
    return;
  }
  Vec3 moved = at - last_;
  moved.y = 0;
  last_ = at;
  // Smoothed over a few frames, so a physics step's jitter does not twitch the legs.
  speed_ += (moved.length() / dt - speed_) * std::min(1.0f, dt * 10);
  cycle_ = std::fmod(cycle_ + speed_ * dt / std::max(stride, 1e-3f) * 6.2832f, 6.2832f);
  idle_ += dt;
  // Unseen, the limbs keep their pose while the cycle runs on: in view again, they take it up.
  if (!inEyesView(engine(), at, kFigureRadius)) return;
  const float k = std::clamp(speed_ / std::max(fullSpeed, 1e-3f), 0.0f, 1.0f);
  for (const Limb& l : limbs) {
    GameObject* g = l.pivot.get();
    if (!g) continue;
    float walk = l.swing * k * std::sin(cycle_ + l.phase);
    float sway = (1 - k) * 3 * std::sin(idle_ * 1.7f + l.phase);  // breathing while it stands
    g->setLocalRotation(Quat::euler(walk + sway, 0, 0));
  }
}

}  // namespace pm
