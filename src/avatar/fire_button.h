// The gun button of the robot's HUD: each press plays the shot, flashes the muzzle for 0.1 s and
// spawns one bullet at the firing point.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class FireButton : public Component {
  PM_COMPONENT(FireButton)
 public:
  ObjRef Fireside;
  Template BulletPrefeb;
  ObjRef img1, img2;
  std::shared_ptr<AudioClip> gunsound;
  Ref<AudioSource> gun;

  void BulletFireDown();
  void BulletFireUp() {}
  void imgfalse();
};

}  // namespace pm
