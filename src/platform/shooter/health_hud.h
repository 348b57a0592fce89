// The shooter kit's HUD pieces for the player's health: a bar whose image fill follows the health
// fraction every frame, and a red flash at the screen's edges with a sound and a shake of the view,
// which every fall of the health lights up (brighter for a heavier hit) and which fades out on its
// own.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/shooter/player_health.h"
#include "platform/ui/image.h"

namespace pm {

class HealthBar : public Component {
  PM_COMPONENT(HealthBar)
 public:
  Ref<PlayerHealth> health;
  void Update() override;
};

class DamageFlash : public Component {
  PM_COMPONENT(DamageFlash)
 public:
  Ref<PlayerHealth> health;          // watched: a drop since the last frame is a hit
  std::vector<Ref<Image>> edges;     // the strips along the screen's edges
  std::shared_ptr<AudioClip> sound;  // played once on `speaker` at each hit
  Ref<AudioSource> speaker;          // the player's own audio source, say
  float peakAlpha = 0.6f;            // for a hit of `heavyHit` or more; lighter ones glow less
  float heavyHit = 12;
  float hitTrauma = 0.5f;    // camera shake for a heavy hit
  float fadeSeconds = 0.5f;  // of real time, so a hit that freezes the game still fades

  void Flash(float damage = 1e9f);
  float alpha() const { return alpha_; }
  void Update() override;

 private:
  void apply();
  float alpha_ = 0;
  float last_ = -1;  // the health seen last frame; none yet
};

}  // namespace pm
