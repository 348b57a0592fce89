// The walking robot's footfalls: one step sound each time its body has covered a stride on the
// ground, so the steps keep time with the walk at any speed and stop when it stands or flies.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace pm {

class Footsteps : public Component {
  PM_COMPONENT(Footsteps)
 public:
  Ref<AudioSource> feet;
  std::shared_ptr<AudioClip> step;
  float stride = 2.0f;  // metres between footfalls: a 3 m robot's step

  void Update() override;

 private:
  float travelled_ = 0;
  bool left_ = false;
};

}  // namespace pm
