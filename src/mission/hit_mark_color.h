// The robot's crosshair: white, red while a shot would go for an enemy (its hit zone "Flesh"
// under the crosshair, or one the aim assist helps onto), and swelling for a moment when a shot
// lands, with a tick. With an Aim it reads the aim's point; without one, a ray along this object's forward.
#pragma once

#include <memory>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/aim.h"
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
  Ref<Aim> aim;
  float size = 24;           // on the 720-high reference screen
  float pulseGrowth = 0.6f;  // of its size, at the start of a pulse
  float pulseTime = 0.15f;   // seconds
  // The hit tick: at most one per `tickWindow` seconds however many shots land in it.
  std::shared_ptr<AudioClip> tick;
  Ref<AudioSource> speaker;
  float tickWindow = 0.05f;
  Ray rays;
  std::optional<RaycastHit> hit;  // without an aim: what the ray meets
  bool onTarget = false;

  // A shot landed: the crosshair swells and settles back.
  void pulse();
  // Its size now, with the pulse.
  float drawnSize() const;
  void Update() override;

 private:
  double pulsedAt_ = -1e9;
};

}  // namespace pm
