/*
 * Builds the shared clip only after a length test written as !(length >= 0), because NaN would
 * slip past length < 0.
 */
#include "platform/audio/audio_clip.h"

#include "platform/engine/scene_error.h"

namespace pm {

std::shared_ptr<AudioClip> AudioClip::create(std::string name, double length) {
  if (!(length >= 0)) throw SceneError("audio clip \"" + name + "\" has length " + std::to_string(length));
  return std::make_shared<AudioClip>(AudioClip{std::move(name), length});
}

}  // namespace pm
