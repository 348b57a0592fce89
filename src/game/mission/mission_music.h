// The mission scene's music: the mission's own tune (generated from a seed per mission) and its
// combat layer, started together so they stay in step. The layer fades in over a couple of
// seconds while any enemy is after the player and back out once none is; a kill plays its sting
// over the music, and the complete and failed panels theirs while the tune falls away. Runs on
// the real clock: the music goes on while game time stands still.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class MissionMusic : public Component {
  PM_COMPONENT(MissionMusic)
 public:
  Ref<AudioSource> tune, combat, stings;
  std::shared_ptr<AudioClip> killSting, winSting, loseSting;
  ObjRef completePanel, failedPanel;
  double tuneLength = 90;  // seconds before the tune comes round
  float fade = 2.0f;       // seconds from calm to combat and back
  float combatDip = 0.7f;  // the tune's level under the combat layer
  float outcomeLevel = 0.35f;

  void Start() override;
  void Update() override;
  // Whether an enemy is chasing or attacking the player now.
  bool engaged() const;
  float combatLevel() const { return combat_; }

 private:
  double last_ = -1;
  float combat_ = 0;  // 0 calm .. 1 in combat
  float outcome_ = 1;
  int kills_ = 0;
  bool won_ = false, lost_ = false;
};

}  // namespace pm
