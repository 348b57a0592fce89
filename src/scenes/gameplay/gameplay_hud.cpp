// The HUD of both forms over the mission (built by the pieces of gameplay_hud_parts.h), the
// objective panel, the screen's fade, the mission's counters and its panels.
#include "game/mission/mission_catalogue.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "scenes/gameplay/gameplay_hud_parts.h"

namespace pm::gameplay {

namespace {
using namespace hud;

// The mission's objective, typed out with a click per letter, and its OK.
void objectivePanel(Engine& e, LevelManagers& lm, GameObject& hud, const Sounds& sounds) {
  GameObject& objective = panel(e, "Objective", hud.ref());
  pin(objective, 0.5f, 0.5f, 720, 220);
  lm.Objective = objective.ref();
  GameObject& message = label(e, "msgtext", objective.ref(), "");
  message.addComponent<UiStyle>().role = UiRole::Message;
  lm.msgtext = message.getComponent<Text>();
  style(bound(e, "OK", objective.ref(), lm, "onObjOK", "OK"), UiIcon::Check);
  GameObject& typing = e.createObject("txt_sound", hud.ref());
  lm.txt_sound = typing.addComponent<AudioSource>().self<AudioSource>();
  lm.type_clip = sounds.typing;
}

// The objects the mission's script switches by name, and the veil it fades the screen with.
void missionHandles(Engine& e, LevelManagers& lm, GameObject& hud) {
  lm.walkRobot = e.createObject("walkRobot", {}, false).ref();
  lm.Vehicle = e.createObject("Vehicle", {}, false).ref();
  GameObject& fade = e.createObject("fadee", hud.ref(), false);
  fade.addComponent<Image>().color = {0, 0, 0, 0.7f};
  lm.fadee = fade.ref();
  pin(*lm.fadee, 0.5f, 0.5f, 0, 0);  // the whole screen
  lm.CarFPS = e.createObject("CarFPS", {}, false).ref();
}

// Each mission's kill counter, top middle; the mission shows its own.
void missionCounters(Engine& e, LevelManagers& lm, GameObject& hud) {
  for (int n = 1; n <= missions(e).count(); ++n) {
    GameObject& counter = label(e, MissionCatalogue::counterName(n), hud.ref(), "", false);
    counter.setTag("Count");
    pin(counter, 0.5f, 0, 420, 36, 0, 80);
    lm.CountTexts.push_back(counter.getComponent<Text>());
  }
}
}  // namespace

void buildHud(Engine& e, Built& b, const Sounds& sounds) {
  GameObject& hud = e.createObject("HUD");
  hud.addComponent<UiCanvas>().layer = UiLayer::Hud;
  b.hud = hud.ref();
  carHud(e, b, hud);
  robotHud(e, b, hud, sounds);
  objectivePanel(e, *b.lm, hud, sounds);
  missionHandles(e, *b.lm, hud);
  missionPanels(e, *b.lm, hud);
  missionCounters(e, *b.lm, hud);
  killPopup(e, hud);
}

}  // namespace pm::gameplay
