#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_feed.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace pm {

namespace {

// Gain moves at most this much per sample: a mute, a stop or a fade takes about 5 ms, short
// enough to feel instant and long enough not to click.
constexpr float kGainStep = 1.0f / (0.005f * kAudioRate);

// Linear up to the knee, then bends smoothly towards 1, so a pile of explosions never clips.
float softClip(float x) {
  constexpr float knee = 0.6f;
  float a = std::abs(x);
  if (a <= knee) return x;
  float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
  return std::copysign(y, x);
}

}  // namespace

void AudioMixer::setVolume(int volume) { volume_.store(std::clamp(volume, 0, 100)); }

AudioMixer::Voice AudioMixer::start(const Wanted& w, double now, double since) const {
  Voice v{w.source, w.serial, w.samples};
  v.loop = w.loop;
  v.orphan = w.orphan;
  v.gain = v.target = w.mute ? 0.0f : 1.0f;
  const size_t size = w.samples->size();
  // A sound that started since the last look plays from its first sample (at most a frame late,
  // but with its attack); one that had been going for longer joins where it has got to.
  if (w.startedAt < since) v.cursor = static_cast<size_t>(std::max(0.0, (now - w.startedAt) * kAudioRate));
  if (v.cursor >= size) {
    if (v.loop) {
      v.cursor %= size;
    } else {
      v.done = true;
    }
  }
  return v;
}

void AudioMixer::update(Engine& engine) {
  const double now = engine.realTime();
  // The first look treats the last tenth of a second as new.
  const double since = lastUpdate_ < 0 ? now - 0.1 : lastUpdate_;
  lastUpdate_ = now;

  // Gather and generate before taking the lock, so the sound thread never waits on synthesis.
  wanted_.clear();
  for (Component* c : engine.allComponents()) {
    auto* src = dynamic_cast<AudioSource*>(c);
    if (!src || !src->isActiveAndEnabled()) continue;
    if (const AudioSource::Sound& cur = src->current(); cur.clip) {
      wanted_.push_back({src->id(), cur.serial, synth_.samples(*cur.clip), cur.startedAt, src->loop, src->mute});
    }
    for (const AudioSource::Sound& shot : src->oneShots()) {
      wanted_.push_back({src->id(), shot.serial, synth_.samples(*shot.clip), shot.startedAt, false, src->mute});
    }
  }
  for (AudioFeed::Start& s : engine.extension<AudioFeed>().take()) {
    if (engine.componentAt(s.source) || s.loop) continue;  // a live source speaks for itself
    wanted_.push_back({s.source, s.sound.serial, synth_.samples(*s.sound.clip), s.sound.startedAt, false, s.mute, true});
  }
  auto find = [&](const Voice& v) -> Wanted* {
    for (Wanted& w : wanted_) {
      if (!w.taken && w.serial == v.serial && w.source == v.source) return &w;
    }
    return nullptr;
  };

  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    Wanted* w = find(v);
    if (w) w->taken = true;
    if (v.orphan) {
      if (v.loop) v.leaving = true;
    } else if (w) {
      v.loop = w->loop;
      v.target = w->mute ? 0.0f : 1.0f;
      v.leaving = false;
    } else if (!engine.componentAt(v.source) && !v.loop) {
      v.orphan = true;
    } else {
      v.leaving = true;
    }
    if (v.leaving) v.target = 0;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.done && (v.orphan || v.leaving); });
  for (const Wanted& w : wanted_) {
    if (!w.taken) voices_.push_back(start(w, now, since));
  }
}

void AudioMixer::mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  const float master = static_cast<float>(volume_.load()) / 100.0f;

  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.done) continue;
    const std::vector<float>& s = *v.samples;
    for (int f = 0; f < frames; ++f) {
      v.gain += std::clamp(v.target - v.gain, -kGainStep, kGainStep);
      if (v.leaving && v.gain <= 0) {
        v.done = true;
        break;
      }
      out[static_cast<size_t>(f) * static_cast<size_t>(channels)] += s[v.cursor] * v.gain;
      if (++v.cursor >= s.size()) {
        v.cursor = 0;
        if (!v.loop) {
          v.done = true;
          break;
        }
      }
    }
  }
  for (int f = 0; f < frames; ++f) {
    float* frame = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
    float x = softClip(frame[0] * master);
    for (int ch = 0; ch < channels; ++ch) frame[ch] = x;
  }
}

}  // namespace pm
