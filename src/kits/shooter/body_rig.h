// The shooter kit's visible body of its player. The body is not carried by the moving player (it
// sits beside it in the scene, so the player's physics body stays one capsule): each frame it
// takes the player's position and heading, and swings its limbs about their joints with the
// player's walking speed, one stride per `strideLength` walked. Standing, it breathes: a slow
// small rise, fall and sway of the upper body, and the arms sway with it. A weapon that fires
// kicks its part (`kick`): pushed back and tipped up at once, easing back over a moment. Only
// looks: it moves the body's parts, never the player.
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
    float idle = 0;    // degrees of the slow sway while standing (the arms)
  };
  ObjRef player;
  std::vector<Limb> limbs;
  std::vector<ObjRef> upper;  // parts that breathe
  float walkSpeed = 6;        // the speed of a full swing
  float strideLength = 2.4f;  // units walked per swing cycle

  void Update() override;
  float cycle() const { return cycle_; }  // 0..1 through the current stride

  // A shot's recoil on `part`, gone after `seconds`: a limb swings `pitch` degrees back about its
  // joint; any other part (the guns and the missile pod on the player's eye) tips its front up by
  // `pitch`; both slide `back` units along -z. Not for the breathing parts (`upper`).
  void kick(ObjRef part, float back, float pitch, float seconds);

 private:
  struct Kick {
    ObjRef part;
    float back, pitch, seconds;
    double from;
    bool limb;
    Vec3 restPosition;  // of a part the rig does not pose itself
    Quat restRotation;
  };
  // How far into its kick a part is: 1 at the shot, easing to 0.
  float kickNow(const Kick& k) const;
  void applyKick(GameObject& part, const Kick& k) const;

  float cycle_ = 0;
  float breath_ = 0;
  std::vector<Vec3> upperRest_;
  std::vector<Kick> kicks_;
};

}  // namespace pm
