// A camera on an arm that nothing solid may come through: from a pivot on what it watches (the
// car's roof, the robot's head) towards where the camera wants to be, a cast stops the camera in
// front of the first building or wall in between. Moving bodies (traffic, the player's own) do not
// pull it in: they pass, and would only make it jump.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

class PhysicsWorld;

// The farthest point from `pivot` towards `wanted` with no static collider in between, `margin`
// short of the first one; `wanted` itself when the way is clear. `ignore` and what is below it
// never stop the arm.
Vec3 springArmEnd(PhysicsWorld& world, Vec3 pivot, Vec3 wanted, const ObjRef& ignore, float margin);

// The robot form's third-person camera: a child of the player kept at `restLocal` (in its parent's
// frame) unless a wall stands between it and the pivot, `pivotHeight` above the parent.
class CameraArm : public Component {
  PM_COMPONENT(CameraArm)
 public:
  Vec3 restLocal;
  float pivotHeight = 2.2f;
  float margin = 0.4f;
  ObjRef ignore;  // the body it watches (default: its parent's root)

  void Update() override;
};

}  // namespace pm
