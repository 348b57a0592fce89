#include "game/traffic/police_lights.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/random_pick.h"

namespace pm {

PM_DEFINE_COMPONENT(PoliceLights, ::pm::Component, [](auto&) {})

std::shared_ptr<AudioClip> PoliceLights::randomClip() {
  return policeAudioClips[pickIndex(engine().random(), policeAudioClips.size())];
}

// Another clip than the one sounding, when there is another, so that the siren does change.
std::shared_ptr<AudioClip> PoliceLights::otherClip() {
  const std::shared_ptr<AudioClip>& now = policeAudioSource->clip;
  std::vector<std::shared_ptr<AudioClip>> others;
  for (const auto& c : policeAudioClips) {
    if (c != now) others.push_back(c);
  }
  if (others.empty()) return randomClip();
  return others[pickIndex(engine().random(), others.size())];
}

void PoliceLights::setGroup(const std::vector<Ref<Light>>& group, bool on) {
  for (const Ref<Light>& l : group) l->setEnabled(on);
}

void PoliceLights::Awake() {
  if (policeAudioClips.empty()) return;
  policeAudioSource->clip = randomClip();
  policeAudioSource->Play();
}

void PoliceLights::Update() {
  if (activeLight) {
    // Towards 0 without passing it: a long frame still moves the pattern on by one step only.
    timer = std::max(0.0f, timer - static_cast<float>(engine().deltaTime()) * time);
    if (timer == 0) {
      lightNum = lightNum + 1 == 13 ? 1 : lightNum + 1;
      timer = 1.0f;
    }
    if (policeAudioSource) {
      policeAudioSource->mute = false;
      // A looping source goes on with what it started: a clip picked while muted starts afresh.
      bool stale = policeAudioSource->current().clip != policeAudioSource->clip;
      if (stale || !policeAudioSource->isPlaying()) policeAudioSource->Play();
    }
    switch (lightNum) {
      case 1:
      case 3:
        setGroup(RedLights, true);
        setGroup(BlueLights, false);
        break;
      case 2:
      case 4:
      case 6:
      case 8:
        setGroup(RedLights, false);
        setGroup(BlueLights, false);
        break;
      case 5:
      case 7:
        setGroup(RedLights, false);
        setGroup(BlueLights, true);
        break;
      default:
        break;  // 9..12: the dark pause, as step 8 left it
    }
    return;
  }
  if (policeAudioSource && !policeAudioSource->mute) {
    if (!policeAudioClips.empty()) policeAudioSource->clip = otherClip();
    policeAudioSource->mute = true;
  }
  setGroup(RedLights, false);
  setGroup(BlueLights, false);
}

}  // namespace pm
