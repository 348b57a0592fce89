#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(VehicleCamera, ::pm::Component, [](auto&) {})

void VehicleCamera::Update() {
  GameObject* car = target.get();
  if (!car) return;  // nothing to follow yet
  Vec3 flatForward = car->forward();
  flatForward.y = 0;
  flatForward = flatForward.normalized();
  if (flatForward.length() < 0.5f) flatForward = Vec3::forward();
  Vec3 wanted = car->position() - flatForward * distance + Vec3::up() * height;
  // Frame-rate independent easing towards the wanted place; real time, so it settles while paused.
  float t = std::clamp(static_cast<float>(engine().unscaledDeltaTime()) * follow, 0.0f, 1.0f);
  GameObject& self = gameObject();
  self.setPosition(self.position() + (wanted - self.position()) * t);
  self.lookAt(car->position() + Vec3::up() * 1.0f);
}

}  // namespace pm
