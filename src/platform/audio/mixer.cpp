#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_feed.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mix_settings.h"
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

// Pausing the world fades it out and back in over about 20 ms: quick, without a click.
constexpr float kRunStep = 1.0f / (0.02f * kAudioRate);
// The music goes down 6 dB in 40 ms, stays there a quarter of a second and comes back over half
// a second.
constexpr float kDuckDown = (1 - AudioMixer::kMusicDuck) / (0.04f * kAudioRate);
constexpr float kDuckUp = (1 - AudioMixer::kMusicDuck) / (0.5f * kAudioRate);
constexpr int kDuckHold = kAudioRate / 4;
// The limiter lets go with a time constant of 100 ms.
const float kRelease = 1 - std::exp(-1.0f / (0.1f * kAudioRate));

float step(float now, float target, float most) {
  return now + std::clamp(target - now, -most, most);
}

}  // namespace

// Each bus's usual level, about 10 dB of headroom under the limiter for the bed: the music well
// under the weapons, the siren under the engine (it plays all mission long), the UI clear but not
// sharp. Indexed by AudioGroup.
constexpr std::array<float, kAudioGroups> kGroupBase = {0.3f, 0.9f, 0.75f, 0.16f, 0.6f, 0.6f};

AudioMixer::AudioMixer(bool background) {
  synth_.background = background;
  level_.fill(1.0f);
  running_.fill(1.0f);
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
  if (v.cursor > 0) v.gain = {0, 0};  // joining mid-sound (a tune made late): a short fade in, no click
  if (v.cursor >= size) {
    if (v.loop) {
      v.cursor %= size;
    } else {
      v.done = true;
    }
  }
  return v;
}

void AudioMixer::want(const AudioSource::Sound& s, Id source, bool loop, bool orphan, Gains g) {
  // Varied voices take turns through their takes, so no two shots in a row are the same sample.
  const int take = static_cast<int>(s.serial % kSynthTakes);
  SynthCache::Samples samples = synth_.samples(*s.clip, take);
  // A tune still being made joins later, where it has got to by then.
  if (!samples) return;
  wanted_.push_back({source, s.serial, std::move(samples), audioGroupFor(synthVoiceFor(s.clip->name)),
                     s.startedAt, g, loop, orphan, false, synthDucksMusic(s.clip->name)});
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
    auto gains = [&](const AudioSource::Sound& s, float volume) {
      return src->mute      ? Gains{0, 0}
             : src->spatial ? placed(ear, at, volume, synthReach(synthVoiceFor(s.clip->name)))
                            : Gains{volume, volume};
    };
    const float level = std::isfinite(src->volume) ? std::clamp(src->volume, 0.0f, 1.0f) : 0.0f;
    if (const AudioSource::Sound& cur = src->current(); cur.clip)
      want(cur, src->id(), src->loop, false, gains(cur, cur.volume * level));
    for (const AudioSource::Sound& shot : src->oneShots())
      want(shot, src->id(), false, false, gains(shot, shot.volume));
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
    float v = s.mute ? 0.0f : s.sound.volume;
    Gains g = s.spatial ? placed(ear, s.at, v, synthReach(synthVoiceFor(s.sound.clip->name))) : Gains{v, v};
    want(s.sound, s.source, false, true, g);
  }
  const MixSettings* settings = engine.findExtension<MixSettings>();
  auto find = [&](const Voice& v) -> Wanted* {
    for (Wanted& w : wanted_) {
      if (!w.taken && w.serial == v.serial && w.source == v.source) return &w;
    }
    return nullptr;
  };

  std::lock_guard lock(mutex_);
  still_ = engine.timeScale() == 0;
  master_ = settings ? (settings->muted() ? 0.0f : static_cast<float>(settings->masterVolume()) / 100) : 1.0f;
  musicUser_ = settings ? static_cast<float>(settings->musicVolume()) / 100 : 1.0f;
  for (int g = 0; g < kAudioGroups; ++g) {
    const float user = g == static_cast<int>(AudioGroup::Music) ? musicUser_ : 1.0f;
    groupTarget_[g] = kGroupBase[static_cast<size_t>(g)] * level_[g] * user;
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
    if (w.taken) continue;
    voices_.push_back(start(w, now, since));
    if (w.ducks && !voices_.back().done) duckDue_ = true;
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

float AudioMixer::limit(float left, float right) {
  const float peak = std::max(std::abs(left), std::abs(right));
  const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
  limiter_ = std::min(need, limiter_ + (1 - limiter_) * kRelease);
  return limiter_;
}

void AudioMixer::mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  const size_t n = static_cast<size_t>(frames);
  std::fill(out, out + n * static_cast<size_t>(channels), 0.0f);

  std::lock_guard lock(mutex_);
  const float master = master_ * static_cast<float>(volume_.load()) / 100.0f;
  left_.assign(n, 0.0f);
  right_.assign(n, 0.0f);
  if (duckDue_) {
    duckHold_ = kDuckHold;
    duckDue_ = false;
  }
  runRamp_.resize(n);
  for (int g = 0; g < kAudioGroups; ++g) {
    const size_t gi = static_cast<size_t>(g);
    std::vector<float>& r = ramp_[gi];
    r.resize(n);
    const float run = still_ && audioGroupInWorld(static_cast<AudioGroup>(g)) ? 0.0f : 1.0f;
    for (size_t f = 0; f < n; ++f) {
      running_[gi] = step(running_[gi], run, kRunStep);
      runRamp_[f][gi] = running_[gi];
      r[f] = groupGain_[g] = step(groupGain_[g], groupTarget_[g], kGroupStep);
    }
  }
  std::vector<float>& music = ramp_[static_cast<size_t>(AudioGroup::Music)];
  for (size_t f = 0; f < n; ++f) {
    duck_ = duckHold_ > 0 ? std::max(kMusicDuck, duck_ - kDuckDown) : std::min(1.0f, duck_ + kDuckUp);
    if (duckHold_ > 0) --duckHold_;
    music[f] *= duck_;
  }
  for (Voice& v : voices_) {
    if (v.done) continue;
    const std::vector<float>& s = *v.samples;
    const size_t gi = static_cast<size_t>(v.group);
    const std::vector<float>& group = ramp_[gi];
    for (size_t f = 0; f < n; ++f) {
      const float run = runRamp_[f][gi];
      if (run <= 0) continue;  // stopped with the world: the voice keeps its place
      v.gain.left = step(v.gain.left, v.target.left, kGainStep);
      v.gain.right = step(v.gain.right, v.target.right, kGainStep);
      if (v.leaving && v.gain.left <= 0 && v.gain.right <= 0) {
        v.done = true;
        break;
      }
      float x = s[v.cursor] * group[f] * run;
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
  const size_t vehicle = static_cast<size_t>(AudioGroup::Vehicle);
  for (Live& l : live_) {
    if (l.done) continue;
    for (size_t f = 0; f < n; ++f) {
      const float run = runRamp_[f][vehicle];
      if (run <= 0) continue;
      l.gain.left = step(l.gain.left, l.target.left, kGainStep);
      l.gain.right = step(l.gain.right, l.target.right, kGainStep);
      if (l.leaving && l.gain.left <= 0 && l.gain.right <= 0) {
        l.done = true;
        break;
      }
      float x = l.synth->next() * ramp_[vehicle][f] * run;
      left_[f] += x * l.gain.left;
      right_[f] += x * l.gain.right;
    }
  }
  for (size_t f = 0; f < n; ++f) {
    float* frame = out + f * static_cast<size_t>(channels);
    float l = left_[f] * master, r = right_[f] * master;
    const float g = limit(l, r);
    l = std::clamp(l * g, -kCeiling, kCeiling);
    r = std::clamp(r * g, -kCeiling, kCeiling);
    if (channels == 1) {
      frame[0] = 0.5f * (l + r);
    } else {
      frame[0] = l;
      frame[1] = r;
    }
  }
}

}  // namespace pm
