// A small mission scene with every field the mission controller names: a counter label, start
// marker and mission group (with its countdown) per mission of the catalogue, the enemy groups, the panels,
// the car with its police lights and the vehicle camera. The scene also carries the channel ad facade.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/channel/ad_empty.h"
#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "game/mission/timer.h"
#include "game/traffic/police_lights.h"
#include "kits/vehicle/vehicle_camera.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {

// Read each time the mission scene is built. Mission n uses entry n - 1, and a mission beyond the
// end of the list starts at 5:00, so a test must change an entry before play().
struct MissionScene {
  // Countdown start per mission (minutes, seconds).
  std::vector<std::pair<float, float>> countdowns = std::vector<std::pair<float, float>>(10, {5, 0});
};

class MissionRun : public ::testing::Test {
 protected:
  // Class state such as the current controller and the kill count is static and outlives an
  // engine, so it is cleared before anything is built. The host is installed before the scenes are
  // registered. The order of registration gives the scene numbers: "GamePlay" comes second and is
  // therefore scene 1, the number play() loads.
  MissionRun() {
    resetGameClassState();
    host = &engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    host->platformName = "VIVO";
    registerGameContent(engine);
    engine.registerScene("MainMenu", [](Engine& e) { buildAdFacade(e); });
    engine.registerScene("GamePlay", [this](Engine& e) { build(e); });
  }
  // Clears the static state again, so that nothing from this engine is left for the next test.
  ~MissionRun() override { resetGameClassState(); }

  // Fills the controller's fields while the scene is being built. It returns the controller so
  // that a test can register a variant of the scene and change a field afterwards.
  LevelManagers& build(Engine& e) {
    buildAdFacade(e);
    GameObject& root = e.createObject("Mission");
    LevelManagers& lm = root.addComponent<LevelManagers>();
    GameObject& hud = e.createObject("HUD");
    const MissionCatalogue& catalogue = missions(e);
    // Missions count from 1 and the lists from 0. One push per list and round keeps mission n at
    // index n - 1 in each of them.
    for (int n = 1; n <= catalogue.count(); ++n) {
      GameObject& label = e.createObject(MissionCatalogue::counterName(n), hud.ref(), false);
      label.setTag("Count");
      lm.CountTexts.push_back(label.addComponent<Text>().self<Text>());
      GameObject& marker = e.createObject("Start" + std::to_string(n));
      // Each marker has its own place and heading, so a car put at the wrong one is noticed:
      // mission 4 starts at x = 40, turned by 36 degrees.
      marker.setPosition({10.0f * n, 0, 5});
      marker.setRotation(Quat::euler(0, 9.0f * n, 0));
      lm.Level_Start_Point.push_back(marker.ref());
      // Created inactive, so the countdown inside rests until the controller switches on the group
      // of the chosen mission.
      GameObject& group = e.createObject("Level" + std::to_string(n), {}, false);
      GameObject& countdown = e.createObject("Countdown", group.ref());
      countdown.setTag("LevelL");
      Timer& t = countdown.addComponent<Timer>();
      auto [minutes, seconds] = n <= static_cast<int>(scene.countdowns.size())
                                    ? scene.countdowns[static_cast<size_t>(n - 1)]
                                    : std::pair<float, float>{5, 0};
      t.Minutes = minutes;
      t.Seconds = seconds;
      t.TimerText = e.createObject("TimerText", countdown.ref()).addComponent<Text>().self<Text>();
      lm.Levels.push_back(group.ref());
      // Only missions whose catalogue row lists enemies get a group.
      if (!catalogue.row(n).enemies.empty())
        lm.setEnemyGroup(n, e.createObject(MissionCatalogue::enemyGroupName(n), {}, false).ref());
    }

    GameObject& car = e.createObject("Car");
    car.setTag("Player");
    auto& lights = car.addComponent<PoliceLights>();
    lights.policeAudioSource = car.addComponent<AudioSource>().self<AudioSource>();
    lights.policeAudioClips = {AudioClip::create("siren1", 3), AudioClip::create("siren2", 3)};
    // The same car object serves both fields, so the lights that the controller switches and those
    // the sound button switches are one component.
    lm.Car = car.ref();
    lm.CarSoundon = car.ref();
    GameObject& cam = e.createObject("Carcam");
    cam.addComponent<VehicleCamera>();
    lm.Carcam = cam.ref();

    // The panels start hidden, so a test that finds one active knows the mission opened it.
    GameObject& objective = e.createObject("Objective", hud.ref(), false);
    lm.Objective = objective.ref();
    lm.msgtext = e.createObject("msgtext", objective.ref()).addComponent<Text>().self<Text>();
    GameObject& sound = e.createObject("TypeSound", hud.ref());
    lm.txt_sound = sound.addComponent<AudioSource>().self<AudioSource>();
    lm.type_clip = AudioClip::create("type", 0.05);
    lm.walkRobot = e.createObject("walkRobot", {}, false).ref();
    lm.Vehicle = e.createObject("Vehicle", {}, false).ref();
    lm.fadee = e.createObject("fadee", hud.ref(), false).ref();
    lm.CarFPS = e.createObject("CarFPS", {}, false).ref();
    lm.LevelCompleteDialouge = e.createObject("LevelCompleteDialouge", hud.ref(), false).ref();
    lm.Pause_Dialouge_Box = e.createObject("Pause_Dialouge_Box", hud.ref(), false).ref();
    lm.Levelfield = e.createObject("Levelfield", hud.ref(), false).ref();
    lm.Rate_us_Dialouge = e.createObject("Rate_us_Dialouge", hud.ref(), false).ref();
    lm.RewardedTimerVideoDialogue = e.createObject("RewardedTimerVideoDialogue", hud.ref(), false).ref();
    lm.NoVideoAvailableDialogue = e.createObject("NoVideoAvailableDialogue", hud.ref(), false).ref();
    // Placed under the dialogue, so the bar is active in the scene only while the dialogue is.
    GameObject& bar = e.createObject("reviveTimeBar", lm.RewardedTimerVideoDialogue);
    lm.reviveTimeBar = bar.addComponent<Image>().self<Image>();
    return lm;
  }

  // Stores the mission number and loads the mission scene.
  LevelManagers& play(int levelNo) {
    // The controller takes its mission number while the scene loads, so it is stored first. A
    // further play() builds a new controller, and references from the earlier one must not be used
    // after it.
    engine.settings().setInt("LevelNo", levelNo);
    engine.loadSceneNow(1);
    return *LevelManagers::ls;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  // Converts seconds to frames at 60 per second, rounded to the nearest: 0.95 gives 57 frames.
  // These are frames of real time, and game time passes only as far as the time scale lets it.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // Searches inactive objects too, so a hidden panel gives a plain false. A name that is not in
  // the scene also fails the test, which keeps a misspelt name from passing an EXPECT_FALSE. The
  // parents count as well as the object's own state.
  bool active(const char* name) {
    for (ObjRef& g : engine.allObjects()) {
      if (g->name() == name) return g->activeInHierarchy();
    }
    ADD_FAILURE() << "no object " << name;
    return false;
  }
  // Reads a label by object name, hidden or not. The object must carry a Text, which is not
  // checked.
  std::string text(const std::string& name) {
    for (ObjRef& g : engine.allObjects()) {
      if (g->name() == name) return g->getComponent<Text>()->text();
    }
    ADD_FAILURE() << "no object " << name;
    return {};
  }
  const MissionRow& row(int n) { return missions(engine).row(n); }
  PoliceLights& lights() { return *engine.find("Car")->getComponent<PoliceLights>(); }
  // The countdowns of all missions share this tag, and the others sit in inactive groups. Use it
  // once play() has switched a mission's group on.
  Timer& countdown() { return *engine.findWithTag("LevelL")->getComponent<Timer>(); }

  Engine engine;
  // Not owned: the engine's host link was handed the object, and this pointer is valid as long as
  // the engine.
  RecordingHost* host = nullptr;
  MissionScene scene;
};

}  // namespace pm::test
