#include "app/player_settings.h"

#include <iostream>

#include "game/player_prefs.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"

namespace pm {

void applyMix(AudioMixer& mixer, const Options& options) {
  mixer.setVolume(options.mute ? 0 : options.volume);
  mixer.setGroupLevel(AudioGroup::Music, static_cast<float>(options.musicVolume) / 100.0f);
}

void connectPlayerSettings(Engine& engine, Options& options, bool scripted,
                           std::function<void(const Options&)> apply) {
  PlayerPrefs& p = engine.extension<PlayerPrefs>();
  p.volume = options.volume;
  p.musicVolume = options.musicVolume;
  p.muted = options.mute;
  p.scheme = options.controlScheme;
  p.tiltSensitivity = options.tiltSensitivity;
  p.lookSensitivity = options.lookSensitivity;
  p.lowDetail = options.lowDetail;
  p.renderScale = options.renderScale;
  const bool store = !scripted || options.configGiven;
  Options* o = &options;
  p.changed = [o, &p, store, apply = std::move(apply), said = false]() mutable {
    o->volume = p.volume;
    o->musicVolume = p.musicVolume;
    o->mute = p.muted;
    o->controlScheme = p.scheme;
    o->tiltSensitivity = p.tiltSensitivity;
    o->lookSensitivity = p.lookSensitivity;
    o->lowDetail = p.lowDetail;
    o->renderScale = p.renderScale;
    if (apply) apply(*o);
    if (!store) return;
    std::string notice;
    std::string e = savePlayerSettings(*o, &notice);
    if (!notice.empty()) std::cerr << "patrolmech: " << notice << "\n";
    // A full disk would say so at every step of a slider: once is enough.
    if (!e.empty() && !said) std::cerr << "patrolmech: " << e << "; the settings apply but are not kept\n";
    said = said || !e.empty();
  };
}

}  // namespace pm
