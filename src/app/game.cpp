#include "app/game.h"

#include <algorithm>
#include <iostream>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/traffic_scenario.h"
#include "game/ads/channel/ad_empty.h"
#include "game/ads/mediation/mediation_config.h"
#include "game/promo/promo_config.h"
#include "platform/audio/mix_settings.h"
#include "platform/engine/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host_link.h"
#include "platform/mediation/desktop_mediation.h"
#include "platform/mediation/mediation_link.h"
#include "platform/net/http_client.h"
#include "platform/scenario/host_scenario.h"
#include "platform/scenario/mediation_scenario.h"
#include "platform/scenario/scenario_contacts.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/menus/menu_scenes.h"
#include "scenes/registry.h"

namespace pm {

void registerGame(Engine& engine, const Options& options) {
  DesktopHost::Options host;
  host.channel = options.channel;
  // Installed ahead of the content and scenes; a caller that wants another host replaces it after
  // registerGame returns.
  engine.extension<HostLink>().install(std::make_unique<DesktopHost>(engine, host));
  registerGameContent(engine);
  if (!options.promoBase.empty()) configurePromo(engine, options.promoBase, options.promoPlatform);
  if (options.httpTimeout) {
    HttpClient& http = engine.extension<HttpClient>();
    http.setRequestTimeout(*options.httpTimeout);
    // Connecting may not outlast the whole request. With a connect timeout of 10, a request
    // timeout of 5 lowers it to 5, while 60 leaves it at 10.
    http.setConnectTimeout(std::min(*options.httpTimeout, http.connectTimeout()));
  }
  engine.extension<MediationLink>().install(std::make_unique<DesktopMediation>(engine));
  configureMediation(engine, options.mediationAppId.value_or(""), options.mediationClientKey.value_or(""));
  // Build order: 0 MainMenu, 1 RobotSelection, 2 LevelSelections, 3 GamePlay; the engine demo last.
  registerMenuScenes(engine);
  // The position in this sequence is the scene's build number, so a scene registered in between
  // would shift those after it.
  registerGameplayScene(engine);
  registerDemoScene(engine);
#ifdef __EMSCRIPTEN__
  // The page keeps the store in IndexedDB: each write is flushed there (web/index.html).
  engine.settings().onWritten = [] { EM_ASM(if (Module.pmFlushStore) Module.pmFlushStore();); };
#endif
}

void registerScenarioCommands(ScenarioRunner& runner) {
  registerHostScenarioCommands(runner);
  registerMediationScenarioCommands(runner);
  routeScenarioContacts(runner);
  registerTrafficShowFields(runner);
}

void applyMixOptions(Engine& engine, const Options& options) {
  auto& mix = engine.extension<MixSettings>();
  mix.setMasterVolume(options.volume);
  mix.setMusicVolume(options.musicVolume);
  mix.setMuted(options.mute);
}

std::unique_ptr<AudioRecorder> recordAudio(Engine& engine, const Options& options) {
  auto recorder = std::make_unique<AudioRecorder>(engine, options.audioFile);
  // The constructor reports a failure through error(), so it has to be checked before the recorder
  // is handed out. The mix is left untouched in that case.
  if (!recorder->error().empty()) {
    std::cerr << "patrolmech: " << recorder->error() << "\n";
    return nullptr;
  }
  applyMixOptions(engine, options);
  return recorder;
}

}  // namespace pm
