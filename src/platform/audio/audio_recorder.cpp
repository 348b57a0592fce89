/*
 * Records the mixer's sound into a 16-bit stereo WAV file while the engine runs. The constructor
 * writes a header with a data size of zero and hooks the end of each frame; from then on every
 * frame updates the mixer and pulls samples until the file has caught up with the real clock.
 * finish unhooks and writes the header again with the size that was reached.
 */
#include "platform/audio/audio_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace pm {

namespace {
constexpr int kChannels = 2;
constexpr int kChunk = 4096;

void put32(std::ostream& o, uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
               static_cast<char>(v >> 24)};
  o.write(b, 4);
}
void put16(std::ostream& o, uint16_t v) {
  char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  o.write(b, 2);
}

// A 16-bit PCM header; the sizes are filled in again when the file is finished.
void header(std::ostream& o, uint32_t dataBytes) {
  o.write("RIFF", 4);
  put32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, kChannels);
  put32(o, kAudioRate);
  put32(o, kAudioRate * kChannels * 2);
  put16(o, kChannels * 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, dataBytes);
}
}  // namespace

AudioRecorder::AudioRecorder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {
  out_.open(file_, std::ios::binary | std::ios::trunc);
  if (out_) header(out_, 0);
  if (!out_) {
    error_ = "cannot write " + file_;
    return;
  }
  hook_ = engine_.addHook(Engine::Hook::FrameEnd, [this](double) { frame(); });
}

AudioRecorder::~AudioRecorder() {
  finish();
}

void AudioRecorder::frame() {
  mixer_.update(engine_);
  // The target is the total since clock zero, not this frame's length, so rounding does not add up
  // over a long run.
  const auto due = static_cast<uint64_t>(std::llround(std::max(0.0, engine_.realTime()) * kAudioRate));
  while (frames_ < due && out_) {
    // A backlog of 10000 frames goes out as 4096, 4096 and 1808, which bounds the buffers.
    const int n = static_cast<int>(std::min<uint64_t>(kChunk, due - frames_));
    mix_.resize(static_cast<size_t>(n) * kChannels);
    pcm_.resize(mix_.size());
    mixer_.mix(mix_.data(), n, kChannels);
    for (size_t i = 0; i < mix_.size(); ++i) {
      pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    }
    // Samples are little-endian in the file, as they are in memory on every machine we build for.
    out_.write(reinterpret_cast<const char*>(pcm_.data()), static_cast<std::streamsize>(pcm_.size() * 2));
    frames_ += static_cast<uint64_t>(n);
  }
  if (!out_ && error_.empty()) error_ = "cannot write " + file_;
}

const std::string& AudioRecorder::finish() {
  // hook_ also marks the recording as unfinished: the destructor's call after an explicit finish,
  // or after a failed open, skips all this and returns the error.
  if (hook_ >= 0) {
    engine_.removeHook(hook_);
    hook_ = -1;
    if (out_) {
      const uint64_t bytes = frames_ * kChannels * 2;
      out_.seekp(0);
      header(out_, static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFF0u)));
      out_.close();
    }
    if (!out_ && error_.empty()) error_ = "cannot write " + file_;
  }
  return error_;
}

}  // namespace pm
