/*
 * Builds a throwaway spatial source, starts the shot on it and only then destroys it; a null clip
 * returns before any object exists.
 */
#include "platform/audio/play_at.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace pm {

void playAt(Engine& engine, const std::shared_ptr<AudioClip>& clip, Vec3 at, float volume) {
  if (!clip) return;
  GameObject& spot = engine.createObject("SoundAt");
  spot.setPosition(at);
  AudioSource& source = spot.addComponent<AudioSource>();
  source.spatial = true;
  source.PlayOneShot(clip, volume);
  engine.destroy(spot.ref());
}

}  // namespace pm
