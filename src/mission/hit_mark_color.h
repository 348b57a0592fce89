// Turns the robot's crosshair red while it points at an enemy's hit zone ("Flesh"). It never
// turns it back: once red it stays red until something else recolours it.
#pragma once

#include <optional>

#include "platform/engine/engine_fwd.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"

namespace pm {

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

class HitMarkColor : public Component {
  PM_COMPONENT(HitMarkColor)
 public:
  Ref<Image> crossair;
  Ray rays;
  std::optional<RaycastHit> hit;

  void Update() override;
};

}  // namespace pm
