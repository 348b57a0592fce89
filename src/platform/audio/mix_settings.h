// The player's sound settings for a running game: the master volume, the music's volume and a
// mute. The window's keys and the settings screen set them; every mixer listening to the engine
// follows them from its next frame. Kept apart from any mixer, so game code can reach them
// without knowing which output (a device, a recording, none) is in use.
#pragma once

#include <algorithm>

#include "platform/engine/engine.h"

namespace pm {

class MixSettings : public EngineExtension {
 public:
  explicit MixSettings(Engine&) {}

  void setMasterVolume(int volume) { master_ = std::clamp(volume, 0, 100); }  // 0..100
  void setMusicVolume(int volume) { music_ = std::clamp(volume, 0, 100); }  // 0..100, against its usual level
  void setMuted(bool muted) { muted_ = muted; }
  int masterVolume() const { return master_; }
  int musicVolume() const { return music_; }
  bool muted() const { return muted_; }

 private:
  int master_ = 100, music_ = 100;
  bool muted_ = false;
};

}  // namespace pm
