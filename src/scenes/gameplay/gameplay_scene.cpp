#include "scenes/gameplay/gameplay_scene.h"

#include "ads/mediation/s_ads_setting.h"
#include "mission/mission_music.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "scenes/common/ad_facade.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm {

void registerGameplayScene(Engine& engine) {
  auto sounds = std::make_shared<gameplay::Sounds>();
  engine.registerScene("GamePlay", [sounds](Engine& e) {
    // The facade lives on from the first scene; this copy removes itself then, and serves a run
    // that starts here.
    buildAdFacade(e);
    gameplay::Built b;
    b.lm = &e.createObject("LevelManagers").addComponent<LevelManagers>();
    gameplay::buildCity(e, b);
    gameplay::buildAvatar(e, b, *sounds);
    gameplay::buildHud(e, b, *sounds);
    gameplay::buildHints(e, b);
    gameplay::buildMissions(e, b, *sounds);
    gameplay::buildTraffic(e, b);
    gameplay::buildCityProps(e, b);
    // The city's bed and the mission's music play under everything, from wherever one stands.
    AudioSource& bed = e.createObject("CityAmbience").addComponent<AudioSource>();
    bed.clip = sounds->ambience;
    bed.loop = true;
    bed.playOnAwake = true;
    GameObject& music = e.createObject("Music");
    MissionMusic& m = music.addComponent<MissionMusic>();
    m.tune = music.addComponent<AudioSource>().self<AudioSource>();
    m.combat = e.createObject("CombatMusic", music.ref()).addComponent<AudioSource>().self<AudioSource>();
    m.stings = e.createObject("Stings", music.ref()).addComponent<AudioSource>().self<AudioSource>();
    m.killSting = sounds->killSting;
    m.winSting = sounds->winSting;
    m.loseSting = sounds->loseSting;
    m.completePanel = b.lm->LevelCompleteDialouge;
    m.failedPanel = b.lm->Levelfield;
  });
}

}  // namespace pm
