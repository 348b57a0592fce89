#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_feed.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace pm {

namespace {

// Gain moves at most this much per sample: a mute, a stop or a fade takes about 5 ms, short
// enough to feel instant and long enough not to click.
constexpr float kGainStep = 1.0f / (0.005f * kAudioRate);
// Groups move slower: a duck takes about a fifth of a second, as a fader would.
constexpr float kGroupStep = 1.0f / (0.2f * kAudioRate);

// Full level within a voice's reach of the ear, then falling with distance, silent past kFar.
constexpr float kFar = 200;

// Linear up to the knee, then bends smoothly towards 1, so a pile of explosions never clips.
float softClip(float x) {
  constexpr float knee = 0.6f;
  float a = std::abs(x);
  if (a <= knee) return x;
  float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
  return std::copysign(y, x);
}

float step(float now, float target, float most) {
  return now + std::clamp(target - now, -most, most);
}

}  // namespace

// Each group's usual level: music under the effects, the siren well under the engine and the
// weapons (it plays all mission long), the UI clear but not sharp. Indexed by AudioGroup.
constexpr std::array<float, kAudioGroups> kGroupBase = {0.6f, 1.0f, 0.3f, 0.8f};

AudioMixer::AudioMixer() {
  level_.fill(1.0f);
  groupTarget_ = groupGain_ = kGroupBase;
}

void AudioMixer::setVolume(int volume) {
  volume_.store(std::clamp(volume, 0, 100));
}

void AudioMixer::setGroupLevel(AudioGroup group, float level) {
  std::lock_guard lock(mutex_);
  level_[static_cast<int>(group)] = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::groupLevel(AudioGroup group) const {
  std::lock_guard lock(mutex_);
  return level_[static_cast<int>(group)];
}

AudioMixer::Gains AudioMixer::placed(const Ear& ear, Vec3 position, float volume, float reach) {
  if (!ear.present) return {volume, volume};
  Vec3 to = position - ear.position;
  float d = to.length();
  float attenuation = d <= reach ? 1.0f : d >= kFar ? 0.0f : reach / d * (1 - (d - reach) / (kFar - reach));
  // Equal-power panning, centred at full level on both sides; a sound right at the ear is centred.
  float pan = d > 1e-3f ? std::clamp(dot(to, ear.right) / d, -1.0f, 1.0f) * std::min(1.0f, d / 3) : 0.0f;
  float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
  float g = volume * attenuation * std::numbers::sqrt2_v<float>;
  return {g * std::cos(angle), g * std::sin(angle)};
}

AudioMixer::Voice AudioMixer::start(const Wanted& w, double now, double since) const {
  Voice v;
  v.source = w.source;
  v.serial = w.serial;
  v.samples = w.samples;
  v.group = w.group;
  v.loop = w.loop;
  v.orphan = w.orphan;
  v.gain = v.target = w.gain;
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

void AudioMixer::gather(Engine& engine, const Ear& ear) {
  wanted_.clear();
  liveWanted_.clear();
  for (Component* c : engine.componentsOf<EngineNote>()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* note = static_cast<EngineNote*>(c);
    Gains g = note->spatial ? placed(ear, note->gameObject().position(), 1, synthReach(SynthVoice::Engine))
                            : Gains{};
    liveWanted_.push_back({note->id(), {note->rpm, note->load, note->slip}, g, false});
  }
  for (Component* c : engine.componentsOf<AudioSource>()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* src = static_cast<AudioSource*>(c);
    const Vec3 at = src->gameObject().position();
    auto want = [&](const AudioSource::Sound& s, bool loop) {
      SynthCache::Samples samples = synth_.samples(*s.clip);
      SynthVoice voice = synthVoiceFor(s.clip->name);
      Gains g = src->mute      ? Gains{0, 0}
                : src->spatial ? placed(ear, at, s.volume, synthReach(voice))
                               : Gains{s.volume, s.volume};
      wanted_.push_back(
          {src->id(), s.serial, samples, audioGroupFor(voice), s.startedAt, g, loop, false, false});
    };
    if (const AudioSource::Sound& cur = src->current(); cur.clip) want(cur, src->loop);
    for (const AudioSource::Sound& shot : src->oneShots()) want(shot, false);
  }
}

void AudioMixer::update(Engine& engine) {
  const double now = engine.realTime();
  // The first look treats the last tenth of a second as new.
  const double since = lastUpdate_ < 0 ? now - 0.1 : lastUpdate_;
  lastUpdate_ = now;

  Ear ear;
  for (Component* c : engine.componentsOf<AudioListener>()) {
    if (c->isActiveAndEnabled()) {
      ear = {true, c->gameObject().position(), c->gameObject().right()};
      break;
    }
  }
  // Gather and generate before taking the lock, so the sound thread never waits on synthesis.
  gather(engine, ear);
  for (AudioFeed::Start& s : engine.extension<AudioFeed>().take()) {
    if (engine.componentAt(s.source) || s.loop) continue;  // a live source speaks for itself
    SynthVoice voice = synthVoiceFor(s.sound.clip->name);
    AudioGroup group = audioGroupFor(voice);
    float v = s.mute ? 0.0f : s.sound.volume;
    Gains g = s.spatial ? placed(ear, s.at, v, synthReach(voice)) : Gains{v, v};
    wanted_.push_back({s.source, s.sound.serial, synth_.samples(*s.sound.clip), group, s.sound.startedAt, g,
                       false, true, false});
  }
  auto find = [&](const Voice& v) -> Wanted* {
    for (Wanted& w : wanted_) {
      if (!w.taken && w.serial == v.serial && w.source == v.source) return &w;
    }
    return nullptr;
  };

  std::lock_guard lock(mutex_);
  const bool still = engine.timeScale() == 0;
  for (int g = 0; g < kAudioGroups; ++g) {
    bool game = g == static_cast<int>(AudioGroup::Effects) || g == static_cast<int>(AudioGroup::Siren);
    groupTarget_[g] = kGroupBase[static_cast<size_t>(g)] * level_[g] * (still && game ? kDuck : 1.0f);
  }
  for (Voice& v : voices_) {
    Wanted* w = find(v);
    if (w) w->taken = true;
    if (v.orphan) {
      if (v.loop) v.leaving = true;
    } else if (w) {
      v.loop = w->loop;
      v.target = w->gain;
      v.leaving = false;
    } else if (!engine.componentAt(v.source) && !v.loop) {
      v.orphan = true;
    } else {
      v.leaving = true;
    }
    if (v.leaving) v.target = {0, 0};
  }
  std::erase_if(voices_, [](const Voice& v) { return v.done && (v.orphan || v.leaving); });
  for (Wanted& w : wanted_) {
    if (w.taken || !w.loop) continue;
    // A loop that one source lets go of as another starts it (the menus' music from one screen to
    // the next) carries on where it was instead of starting over.
    for (Voice& v : voices_) {
      if (v.leaving && v.loop && !v.done && v.samples == w.samples) {
        v.source = w.source;
        v.serial = w.serial;
        v.group = w.group;
        v.target = w.gain;
        v.leaving = false;
        w.taken = true;
        break;
      }
    }
  }
  for (const Wanted& w : wanted_) {
    if (!w.taken) voices_.push_back(start(w, now, since));
  }

  for (Live& l : live_) {
    auto it = std::find_if(liveWanted_.begin(), liveWanted_.end(),
                           [&](const LiveWanted& w) { return !w.taken && w.source == l.source; });
    if (it == liveWanted_.end()) {
      l.leaving = true;
      l.target = {0, 0};
      continue;
    }
    it->taken = true;
    l.synth->setTarget(it->params);
    l.target = it->gain;
    l.leaving = false;
  }
  std::erase_if(live_, [](const Live& l) { return l.done; });
  for (const LiveWanted& w : liveWanted_) {
    if (w.taken) continue;
    Live l{w.source, std::make_unique<EngineSynth>(), {0, 0}, w.gain, false, false};
    l.synth->setTarget(w.params);
    live_.push_back(std::move(l));
  }
}

void AudioMixer::mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  const size_t n = static_cast<size_t>(frames);
  std::fill(out, out + n * static_cast<size_t>(channels), 0.0f);
  const float master = static_cast<float>(volume_.load()) / 100.0f;

  std::lock_guard lock(mutex_);
  left_.assign(n, 0.0f);
  right_.assign(n, 0.0f);
  for (int g = 0; g < kAudioGroups; ++g) {
    std::vector<float>& r = ramp_[static_cast<size_t>(g)];
    r.resize(n);
    for (size_t f = 0; f < n; ++f) r[f] = groupGain_[g] = step(groupGain_[g], groupTarget_[g], kGroupStep);
  }
  for (Voice& v : voices_) {
    if (v.done) continue;
    const std::vector<float>& s = *v.samples;
    const std::vector<float>& group = ramp_[static_cast<size_t>(v.group)];
    for (size_t f = 0; f < n; ++f) {
      v.gain.left = step(v.gain.left, v.target.left, kGainStep);
      v.gain.right = step(v.gain.right, v.target.right, kGainStep);
      if (v.leaving && v.gain.left <= 0 && v.gain.right <= 0) {
        v.done = true;
        break;
      }
      float x = s[v.cursor] * group[f];
      left_[f] += x * v.gain.left;
      right_[f] += x * v.gain.right;
      if (++v.cursor >= s.size()) {
        v.cursor = 0;
        if (!v.loop) {
          v.done = true;
          break;
        }
      }
    }
  }
  const std::vector<float>& effects = ramp_[static_cast<size_t>(AudioGroup::Effects)];
  for (Live& l : live_) {
    if (l.done) continue;
    for (size_t f = 0; f < n; ++f) {
      l.gain.left = step(l.gain.left, l.target.left, kGainStep);
      l.gain.right = step(l.gain.right, l.target.right, kGainStep);
      if (l.leaving && l.gain.left <= 0 && l.gain.right <= 0) {
        l.done = true;
        break;
      }
      float x = l.synth->next() * effects[f];
      left_[f] += x * l.gain.left;
      right_[f] += x * l.gain.right;
    }
  }
  for (size_t f = 0; f < n; ++f) {
    float* frame = out + f * static_cast<size_t>(channels);
    float l = softClip(left_[f] * master), r = softClip(right_[f] * master);
    if (channels == 1) {
      frame[0] = 0.5f * (l + r);
    } else {
      frame[0] = l;
      frame[1] = r;
    }
  }
}

}  // namespace pm
