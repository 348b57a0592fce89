// The shooter kit's visible body of its player. The body is not carried by the moving player (it
// sits beside it in the scene, so the player's physics body stays one capsule): each frame it
// takes the player's position and heading, and swings its limbs about their joints with the
// player's walking speed, one stride per `strideLength` walked. Standing, it breathes: a slow
// small rise and fall of the upper body.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace pm {

class BodyRig : public Component {
  PM_COMPONENT(BodyRig)
 public:
  struct Limb {
    ObjRef part;
    Vec3 joint;        // where it turns, in the body's space
    Vec3 hang;         // from the joint to the part's centre when it hangs straight
    float phase = 0;   // 0 or 0.5: left and right limbs swing opposite ways
    float swing = 30;  // degrees forward and back at walking speed
  };
  ObjRef player;
  std::vector<Limb> limbs;
  std::vector<ObjRef> upper;  // parts that breathe
  float walkSpeed = 6;        // the speed of a full swing
  float strideLength = 2.4f;  // units walked per swing cycle

  void Update() override;
  float cycle() const { return cycle_; }  // 0..1 through the current stride

 private:
  float cycle_ = 0;
  float breath_ = 0;
  std::vector<Vec3> upperRest_;
};

}  // namespace pm
