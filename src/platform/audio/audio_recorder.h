// The game's sound into a WAV file instead of a device, at the run's own frame: after every
// frame the mixer makes exactly as much sound as the frame lasted on the real clock. A scenario
// runs faster than real time, so this is how its sound can be listened to and measured.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace pm {

class Engine;

class AudioRecorder {
 public:
  // Opens `file` and listens after every frame of `engine`; see error() for whether it opened.
  AudioRecorder(Engine& engine, std::string file);
  ~AudioRecorder();  // finishes the file
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  // Empty while the file is open and written; else what went wrong.
  const std::string& error() const { return error_; }
  AudioMixer& mixer() { return mixer_; }
  // Stops listening and completes the file's header. Returns error().
  const std::string& finish();

 private:
  void frame();

  Engine& engine_;
  AudioMixer mixer_;
  std::string file_;
  std::ofstream out_;
  std::string error_;
  int hook_ = -1;
  uint64_t frames_ = 0;  // stereo frames written
  std::vector<float> mix_;
  std::vector<int16_t> pcm_;
};

}  // namespace pm
