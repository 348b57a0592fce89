// The police car's roof lights and siren: two light groups, red and blue, flash in a 12-step
// pattern while `activeLight` is set, with one siren clip picked at random; cleared, the lights go
// dark and the siren is muted.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"
#include "platform/render/light.h"

namespace pm {

class PoliceLights : public Component {
  PM_COMPONENT(PoliceLights)
 public:
  bool activeLight = true;
  float time = 20.0f;  // pattern steps per second
  Ref<AudioSource> policeAudioSource;
  std::vector<std::shared_ptr<AudioClip>> policeAudioClips;
  std::vector<Ref<Light>> RedLights;
  std::vector<Ref<Light>> BlueLights;
  float timer = 0;   // time left in the current step, counting down from 1
  int lightNum = 0;  // current step, 1..12

  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<AudioClip> randomClip();
  std::shared_ptr<AudioClip> otherClip();
  static void setGroup(const std::vector<Ref<Light>>& group, bool on);
};

}  // namespace pm
