// The gun button of the robot's HUD: each press plays the shot, flashes the muzzle for 0.1 s and
// spawns one bullet at the firing point, headed for the aim's point; the robot's gun arm and gun
// kick back with it and the camera shakes a little. A press of the keyboard's, mouse's or
// controller's fire ("Fire" of the input state) is a press of it too, while game time runs.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/body_rig.h"

namespace pm {

// Spawns `effect` on a weapon's firing point, turned as it is, and carries it there.
void flashAt(Engine& engine, const Template& effect, GameObject& point);
// The firing point's rotation turned so that a shot flying along `along` (the point's own up or
// forward, in world space) heads for the aim's point; the point's own without an aim.
Quat aimedFrom(const GameObject& point, Vec3 along, const Aim* aim);
// The same for a shot that heads for `at`.
Quat aimedAt(const GameObject& point, Vec3 along, Vec3 at);

class FireButton : public Component {
  PM_COMPONENT(FireButton)
 public:
  ObjRef Fireside;
  Template BulletPrefeb;
  Template muzzleFlash;  // spawned on the firing point at each shot (none: no flash)
  ObjRef img1, img2;
  std::shared_ptr<AudioClip> gunsound;
  Ref<AudioSource> gun;
  // The recoil's looks: the body that kicks, its gun arm and the gun model (any may be absent).
  Ref<BodyRig> body;
  ObjRef gunArm, gunModel;
  Ref<Aim> aim;  // where shots go (none: along the firing point)

  void OnEnable() override;
  void Update() override;
  void BulletFireDown();
  void BulletFireUp() {}
  void imgfalse();

 private:
  bool fireHeld_ = false;  // "Fire" as the last frame saw it
};

}  // namespace pm
