#include "app/player_settings.h"

#include <cmath>
#include <iostream>

#include "app/game.h"
#include "game/player_prefs.h"
#include "platform/engine/engine.h"
#include "platform/render/render_settings.h"

namespace pm {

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
  each(o.aimAssist, p.aimAssist);
  each(o.shake, p.shake);
  each(o.lowDetail, p.lowDetail);
}
}  // namespace

void connectPlayerSettings(Engine& engine, Options& options, bool scripted,
                           std::function<void(const Options&)> apply) {
  PlayerPrefs& p = engine.extension<PlayerPrefs>();
  eachPair(options, p, [](auto& option, auto& setting) { setting = option; });
  // The renderer's scale is the engine's, set from the command line or left at its default.
  RenderSettings& render = engine.extension<RenderSettings>();
  if (options.renderScale) render.setScale(*options.renderScale);
  render.lowDetail = options.lowDetail;
  p.renderScale = static_cast<int>(std::lround(render.scale() * 100));
  Engine* e = &engine;
  const bool store = !scripted || options.configGiven;
  Options* o = &options;
  p.changed = [o, e, &p, &render, store, apply = std::move(apply), said = false]() mutable {
    eachPair(*o, p, [](auto& option, auto& setting) { option = setting; });
    // Once chosen here the scale is kept, even at the default.
    o->renderScale = static_cast<float>(p.renderScale) / 100.0f;
    applyMixOptions(*e, *o);
    render.setScale(*o->renderScale);
    render.lowDetail = o->lowDetail;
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
