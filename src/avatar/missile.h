// The missile-launcher button of the robot's HUD: each press plays the launch, shows the smoke and
// the flash and spawns one missile headed for the locked target (led by its motion) or, without a
// lock, for the aim's point, up to 1000 per mission; then its
// caption says it is empty. The launcher's own object also counts a kill when it touches an
// enemy's hit zone. The robot's missile pod and its shoulder
// kick at each launch.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/body_rig.h"
#include "platform/shooter/missile_lock.h"

namespace pm {

class Missile : public Component {
  PM_COMPONENT(Missile)
 public:
  ObjRef Fireside;
  Template BulletPrefeb;
  Template launchPuff;  // spawned on the firing point at each launch (none: no puff)
  ObjRef img, SmokeParticle, MissileBtn;
  std::shared_ptr<AudioClip> Missilesound;
  Ref<AudioSource> MissileS;
  ObjRef EText;  // the active counter label
  int c = 0;     // missiles launched
  // The launch's looks: the body that kicks, the pod's arm and the pod model (any may be absent).
  Ref<BodyRig> body;
  ObjRef podArm, podModel;
  Ref<Aim> aim;           // where missiles go (none: along the firing point)
  Ref<MissileLock> lock;  // what they go for while it holds a lock

  static constexpr int kMaxMissiles = 1000;
  static constexpr const char* kEmptyCaption = "已空";  // the button's caption once all are gone

  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;
  void BulletFireDown();
  void imgfalse();
  void smoke();
  void Interactable();

 private:
  void showEmpty();
};

}  // namespace pm
