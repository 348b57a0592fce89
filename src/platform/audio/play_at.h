// A sound with no object of its own to come from (a bullet glancing off armour, a sting at a
// spot): played once from a point in the world and forgotten. The source object goes at once; the
// mixer plays the sound to its end all the same.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

void playAt(Engine& engine, const std::shared_ptr<AudioClip>& clip, Vec3 at, float volume = 1);

}  // namespace pm
