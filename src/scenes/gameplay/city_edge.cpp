/*
 * Sweeps up physics bodies that have dropped out of the world. On every tenth fixed step it looks
 * for rigidbodies below floorY, destroys the untagged ones and sets the rest down through
 * nearestRoad with their motion cleared. Two counters tally the outcomes.
 */
#include "scenes/gameplay/city_edge.h"

#include <algorithm>
#include <cmath>

#include "kits/shooter/fps_player.h"
#include "platform/physics/rigidbody.h"

namespace pm::gameplay {

PM_DEFINE_COMPONENT(CityEdge, ::pm::Component, [](auto&) {})

Vec3 CityEdge::nearestRoad(Vec3 p) const {
  float x = std::clamp(p.x, 0.0f, extent), z = std::clamp(p.z, 0.0f, extent);
  float gx = std::round(x / roadGrid) * roadGrid, gz = std::round(z / roadGrid) * roadGrid;
  // Only the axis closer to its grid line snaps: from (130, 95), x is 10 off and z 15 off, giving
  // (120, 1.5, 95).
  if (std::abs(gx - x) <= std::abs(gz - z)) {
    x = gx;
  } else {
    z = gz;
  }
  return {x, 1.5f, z};
}

void CityEdge::FixedUpdate() {
  if (++steps_ % 10 != 0) return;  // five looks a second are plenty for something falling away
  for (const Ref<Rigidbody>& body : engine().findObjectsOfType<Rigidbody>()) {
    GameObject& obj = body->gameObject();
    if (obj.position().y >= floorY) continue;
    bool keep = obj.compareTag("Player") || obj.compareTag("traffic") || obj.getComponent<FPSPlayer>();
    if (!keep) {
      engine().destroy(obj.ref());
      ++removed;
      continue;
    }
    Vec3 forward = obj.forward();
    forward.y = 0;
    obj.setPosition(nearestRoad(obj.position()));
    obj.setRotation(forward.length() > 1e-3f ? Quat::lookRotation(forward) : Quat{});
    body->setVelocity({});
    body->setAngularVelocity({});
    ++returned;
  }
}

}  // namespace pm::gameplay
