// The sound device of the windowed game: SDL pulls stereo floats from the mixer on its own
// thread. Without a device (a headless machine, SDL_AUDIODRIVER=dummy, no sound server) the game
// says so once on standard error and plays on in silence.
#pragma once

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace pm {

class SdlAudio {
 public:
  // Opens the device and starts pulling from `mixer`, which must outlive this.
  explicit SdlAudio(AudioMixer& mixer);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return device_ != 0; }

 private:
  static void SDLCALL pull(void* self, Uint8* stream, int bytes);

  AudioMixer& mixer_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
};

}  // namespace pm
