#include "platform/audio/sdl/sdl_audio.h"

#include <cstring>
#include <iostream>

namespace pm {

SdlAudio::SdlAudio(AudioMixer& mixer) : mixer_(mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "patrolmech: no audio device (" << SDL_GetError() << "); playing silently\n";
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: shots stay on the beat, no underruns on a busy frame
  want.callback = &SdlAudio::pull;
  want.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware takes, the mixer always makes this.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    std::cerr << "patrolmech: no audio device (" << SDL_GetError() << "); playing silently\n";
    return;
  }
  channels_ = got.channels;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::pull(void* self, Uint8* stream, int bytes) {
  auto& a = *static_cast<SdlAudio*>(self);
  const int frameBytes = static_cast<int>(sizeof(float)) * a.channels_;
  const int frames = bytes / frameBytes;
  a.mixer_.mix(reinterpret_cast<float*>(stream), frames, a.channels_);
  if (int rest = bytes - frames * frameBytes; rest > 0)
    std::memset(stream + frames * frameBytes, 0, static_cast<size_t>(rest));
}

}  // namespace pm
