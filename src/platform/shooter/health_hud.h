// The shooter kit's HUD pieces for the player's health: a bar whose image fill follows the health
// fraction every frame; a red flash at the screen's edges with a sound and a shake of the view,
// which every fall of the health lights up (brighter for a heavier hit) and which fades out on its
// own; and markers round the crosshair pointing to where hits came from, with a kick of the view
// away from each.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "platform/shooter/player_health.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"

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

// Up to `most` markers at once (a newer hit takes the oldest's place), each an arrow on a ring
// round the screen's middle pointing the way to where its hit came from, as seen from the view
// (ahead is up, behind is down), fading out over `fadeSeconds` of real time. Each hit also kicks
// the view away from its source, harder for a heavier hit.
class DamageMarkers : public UiWidget {
  PM_COMPONENT(DamageMarkers)
 public:
  Ref<PlayerHealth> health;
  ObjRef camera;  // whose facing "ahead" is
  int most = 4;
  float fadeSeconds = 1;
  float radius = 120;  // reference units from the middle
  float size = 56;
  float kickDegrees = 1.5f;  // for a hit of `heavyHit` or more
  float heavyHit = 12;

  struct Marker {
    Vec3 source;
    float age = 0;  // seconds
  };
  const std::vector<Marker>& markers() const { return markers_; }
  // Where a marker for a hit from `source` points: degrees clockwise from straight ahead, 0..360.
  float bearing(Vec3 source) const;

  void Update() override;
  void layout(const UiView& view, std::vector<UiItem>& out) const override;
  // The marker's picture for a bearing: an arrow turned to it, in 16 steps.
  static std::shared_ptr<Sprite> arrow(float bearing);

 private:
  std::vector<Marker> markers_;
  uint64_t shown_ = 0;  // the number of the last hit taken in
};

}  // namespace pm
