#include "platform/render/walk_cycle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace pm {

PM_DEFINE_COMPONENT(WalkCycle, ::pm::Component, [](auto&) {})

namespace {

// Where this frame is seen from, looked up once a frame for every walker.
struct WalkersView : EngineExtension {
  explicit WalkersView(Engine&) {}
  uint64_t frame = ~uint64_t{0};
  bool camera = false;
  Vec3 eye, ahead;
};

// Near the eye, limbs always move (a walker beside the camera may step into view any moment);
// farther off only inside a cone wider than any screen's view, and never past where a figure
// is more than a speck in the fog.
constexpr float kAlwaysNear = 25, kFarthest = 150;
constexpr float kConeCos = 0.42f;  // 65 degrees off the view's axis
constexpr float kFigureRadius = 2;

}  // namespace

bool WalkCycle::seen() {
  auto& view = engine().extension<WalkersView>();
  if (view.frame != engine().frameCount()) {
    view.frame = engine().frameCount();
    const Camera* cam = frameCamera(engine());
    view.camera = cam != nullptr;
    if (cam) {
      view.eye = cam->gameObject().position();
      view.ahead = cam->gameObject().forward();
    }
  }
  if (!view.camera) return true;
  const Vec3 to = gameObject().position() - view.eye;
  const float d = to.length();
  if (d < kAlwaysNear) return true;
  if (d > kFarthest) return false;
  return dot(to, view.ahead) > kConeCos * d - kFigureRadius;
}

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
  if (!seen()) return;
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
