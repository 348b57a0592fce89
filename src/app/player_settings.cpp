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

namespace {
// The option and the setting that hold the same value, listed once for both directions.
template <class Each>
void eachPair(Options& o, PlayerPrefs& p, Each each) {
  each(o.volume, p.volume);
  each(o.musicVolume, p.musicVolume);
  each(o.mute, p.muted);
  each(o.controlScheme, p.scheme);
  each(o.tiltSensitivity, p.tiltSensitivity);
  each(o.lookSensitivity, p.lookSensitivity);
  each(o.lowDetail, p.lowDetail);
  each(o.renderScale, p.renderScale);
}
}  // namespace

void connectPlayerSettings(Engine& engine, Options& options, bool scripted,
                           std::function<void(const Options&)> apply) {
  PlayerPrefs& p = engine.extension<PlayerPrefs>();
  eachPair(options, p, [](auto& option, auto& setting) { setting = option; });
  const bool store = !scripted || options.configGiven;
  Options* o = &options;
  p.changed = [o, &p, store, apply = std::move(apply), said = false]() mutable {
    eachPair(*o, p, [](auto& option, auto& setting) { option = setting; });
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
