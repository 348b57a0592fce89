/*
 * Keeps track of what one scene object plays, without making any samples itself. Play and
 * PlayOneShot stamp a sound with the real clock and a new serial, store it for a mixer's next
 * look, log it and hand it to the AudioFeed if there is one. isPlaying needs only those stored
 * times.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_feed.h"
#include "platform/engine/engine.h"

namespace pm {

namespace {
// Longer than any generated clip of unknown length, so a mixer never sees a one-shot vanish while
// it still sounds.
constexpr double kOneShotKept = 5.0;
}  // namespace

PM_DEFINE_COMPONENT(AudioSource, ::pm::Component, [](auto& c) {
  c.op("Play", &AudioSource::Play);
  c.op("Stop", &AudioSource::Stop);
})

bool AudioSource::canPlay() const {
  return enabled() && gameObject().activeInHierarchy();
}

void AudioSource::Play() {
  if (!clip || !canPlay()) return;
  // a later change of `clip` does not change what is sounding
  current_ = Sound{clip, engine().realTime(), ++serial_};
  record(*current_.clip, false);
  announce(current_, false);
}

void AudioSource::Stop() {
  // serial_ is not reset, so a later Play cannot be taken for the sound ended here.
  current_ = Sound{};
  oneShotsEnd_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volume) {
  if (!shot || !canPlay()) return;
  double now = engine().realTime();
  oneShotsEnd_ = std::max(oneShotsEnd_, now + shot->length);
  // Old shots are pruned when a new one starts: a 0.5 s shot from second 10 goes with the first
  // start at 15.5 or later.
  std::erase_if(oneShots_,
                [now](const Sound& s) { return now >= s.startedAt + s.clip->length + kOneShotKept; });
  // A volume that is not finite becomes silence; clamp alone would let NaN through.
  oneShots_.push_back(
      Sound{shot, now, ++serial_, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f});
  record(*shot, true);
  announce(oneShots_.back(), true);
}

bool AudioSource::isPlaying() const {
  double now = engine().realTime();
  if (now < oneShotsEnd_) return true;
  if (!current_.clip) return false;
  return loop || current_.clip->length <= 0 || now < current_.startedAt + current_.clip->length;
}

void AudioSource::record(const AudioClip& c, bool oneShot) {
  played_.push_back(c.name);
  engine().transcript().emit(
      "audio", c.name,
      {{"clip", c.name}, {"object", gameObject().name()}, {"oneShot", oneShot}, {"muted", mute}});
}

void AudioSource::announce(const Sound& s, bool oneShot) {
  if (AudioFeed* feed = engine().findExtension<AudioFeed>())
    feed->add({id(), s, oneShot ? false : loop, mute, spatial, gameObject().position()});
}

}  // namespace pm
