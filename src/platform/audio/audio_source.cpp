#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(AudioSource, ::pm::Component, [](auto& c) {
  c.op("Play", &AudioSource::Play);
  c.op("Stop", &AudioSource::Stop);
})

bool AudioSource::canPlay() const {
  return enabled() && gameObject().activeInHierarchy();
}

void AudioSource::Play() {
  if (!clip || !canPlay()) return;
  current_ = clip;  // a later change of `clip` does not change what is sounding
  startedAt_ = engine().realTime();
  record(*current_, false);
}

void AudioSource::Stop() {
  current_.reset();
  oneShotsEnd_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot) {
  if (!shot || !canPlay()) return;
  oneShotsEnd_ = std::max(oneShotsEnd_, engine().realTime() + shot->length);
  record(*shot, true);
}

bool AudioSource::isPlaying() const {
  double now = engine().realTime();
  if (now < oneShotsEnd_) return true;
  if (!current_) return false;
  return loop || current_->length <= 0 || now < startedAt_ + current_->length;
}

void AudioSource::record(const AudioClip& c, bool oneShot) {
  played_.push_back(c.name);
  engine().transcript().emit(
      "audio", c.name,
      {{"clip", c.name}, {"object", gameObject().name()}, {"oneShot", oneShot}, {"muted", mute}});
}

}  // namespace pm
