/*
 * Play checks the clip against the list before it records and emits anything, so a refused clip
 * leaves no trace. C++ callers get false back, while playOp turns it into a SceneError.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Animation, ::pm::Component, [](auto& c) { c.op("Play", &Animation::playOp); })

bool Animation::Play(std::string_view clip) {
  if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return false;
  played_.emplace_back(clip);
  engine().transcript().emit("animation", clip, {{"clip", clip}, {"object", gameObject().name()}});
  return true;
}

void Animation::playOp(std::string clip) {
  if (!Play(clip)) throw SceneError("no animation clip \"" + clip + "\" on " + gameObject().name());
}

// Nothing here ends a clip, so the last one counts as playing until another is played.
bool Animation::isPlaying(std::string_view clip) const {
  return !played_.empty() && played_.back() == clip;
}

}  // namespace pm
