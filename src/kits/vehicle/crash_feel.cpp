#include "kits/vehicle/crash_feel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/render/camera_shake.h"

namespace pm {

PM_DEFINE_COMPONENT(CrashFeel, ::pm::Component, [](auto&) {})

namespace {
// Hard enough to dent the body: about 10 m/s into a wall.
constexpr float kDentFrom = 0.3f;
}  // namespace

float CrashFeel::severity(float speed) const {
  if (!std::isfinite(speed) || speed <= softSpeed) return 0;
  return std::clamp((speed - softSpeed) / std::max(hardSpeed - softSpeed, 0.1f), 0.0f, 1.0f);
}

void CrashFeel::OnCollisionEnter(const Collision& collision) {
  const float speed = collision.relativeVelocity.length();
  const float s = severity(speed);
  if (s <= 0) return;
  lastSeverity_ = s;
  ++crashes_;
  // A bump barely nudges the view; a wall at speed throws it about.
  lastTrauma_ = std::min(0.15f + 0.85f * std::sqrt(s), 1.0f);
  engine().extension<CameraShake>().addTrauma(lastTrauma_);
  // The motors: a short buzz for a bump, a long heavy one for a wall.
  engine().extension<InputState>().rumble(0.2f + 0.8f * s, 0.12f + 0.3f * s);
  const Vec3 at = collision.point;
  const Quat facing = Quat::lookRotation(collision.relativeVelocity * -1.0f);
  if (!sparks.name.empty()) engine().destroy(engine().spawn(sparks, at, facing), effectLife);
  if (s >= kDentFrom && !dentPuff.name.empty())
    engine().destroy(engine().spawn(dentPuff, at, facing), effectLife);
}

}  // namespace pm
