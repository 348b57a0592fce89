// Where the robot's shots go. A ray from the drawn camera through the crosshair (the middle of the
// screen) finds the point under it; the weapons fire from their muzzles towards that point, so the
// over-the-shoulder camera never misleads at any range. On touch a gentle assist helps a thumb:
// within `assistCone` degrees of the ray the nearest target in sight is what a shot goes for, the
// look turns slower near it (friction) and drifts onto it while the player moves (adhesion). A
// mouse aims on its own. Targets are the live characters (CharacterDamage) whose hit zone carries
// `targetTag`; shots aim at that zone's middle.
#pragma once

#include <optional>

#include "platform/engine/engine_fwd.h"

namespace pm {

// The rotation that turns direction `from` onto direction `to` (both unit length).
Quat rotationBetween(Vec3 from, Vec3 to);
// Where a ray enters the box `size` round `center` of `box`'s object (its rotation and position,
// not its scale); nullopt when it misses or the box lies behind. 0 when the ray starts inside.
std::optional<float> rayEntersBox(Vec3 origin, Vec3 dir, const GameObject& box, Vec3 size, Vec3 center = {});

class Aim : public Component {
  PM_COMPONENT(Aim)
 public:
  ObjRef camera;          // the robot's camera
  ObjRef ignore;          // passed through by the ray: the player's own robot
  std::string targetTag;  // the hit zones shots aim for
  float range = 1000;     // what lies farther is "the distance"
  float assistCone = 4;   // degrees round the ray
  float assistRange = 150;
  float friction = 0.4f;   // look speed near a target
  float adhesion = 0.25f;  // of the angle to a target taken per step while moving
  float maxPull = 0.6f;    // degrees per step at most
  float assistScale = 1;   // the player's setting: 0 turns the assist off

  struct Point {
    Vec3 at;             // where a shot should go
    ObjRef target;       // the target it goes for, if any
    bool under = false;  // the target is under the crosshair itself, not only helped onto
  };
  // The ray through the crosshair.
  Vec3 origin() const;
  Vec3 direction() const;
  // Whether the assist helps now: on, and the look comes from touch.
  bool assisting() const;
  Point point() const;
  // The live target in sight nearest the ray within `cone` degrees of it and `reach` metres (the
  // assist's and the launcher lock's search), aimed at its hit zone's middle; `keep`, when it is one
  // of them, whether or not it is the nearest (a lock sticks to what it holds).
  std::optional<Point> nearestInCone(float cone, float reach, const GameObject* keep = nullptr) const;
  // The middle of that character's hit zone (its position without one).
  Vec3 zoneMiddle(GameObject& character) const;
  // The look turn of a step (degrees of yaw) with the assist applied; `moving` when the player
  // walks or looks this step.
  float steer(float turn, bool moving) const;

 private:
  std::optional<Point> assisted() const;
};

}  // namespace pm
