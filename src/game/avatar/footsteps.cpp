#include "game/avatar/footsteps.h"

#include <cmath>

#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(Footsteps, ::pm::Component, [](auto&) {})

void Footsteps::Update() {
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  if (!body || !feet || !step || !(stride > 0)) return;
  Vec3 v = body->velocity();
  if (std::abs(v.y) > 1.0f) {  // jumping or falling: the next landing starts a new stride
    travelled_ = 0;
    return;
  }
  travelled_ += std::sqrt(v.x * v.x + v.z * v.z) * static_cast<float>(engine().deltaTime());
  if (travelled_ < stride) return;
  travelled_ = std::fmod(travelled_, stride);
  left_ = !left_;
  feet->PlayOneShot(step, left_ ? 0.85f : 1.0f);  // the feet land a little unevenly
}

}  // namespace pm
