// A run of the menu screens: a recording host, a scripted mediation SDK, the facade brought in by a
// boot scene (as the real first scene does, so it is already alive and the log is on again when a
// screen opens), and small builds of the main menu, robot selection and level selection screens.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/channel/ad_empty.h"
#include "game/ads/mediation/s_ads.h"
#include "game/ads/mediation/s_ads_setting.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menus.h"
#include "game/menus/robot_skins.h"
#include "game/mission/level_managers.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/mediation/mediation_link.h"
#include "platform/mediation/scripted_mediation.h"
#include "platform/render/camera.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {

// Four skin textures named after their owner: "<part>-0" to "<part>-3".
inline std::vector<std::shared_ptr<Texture>> skinTextures(const std::string& part) {
  std::vector<std::shared_ptr<Texture>> out;
  for (int i = 0; i < 4; ++i)
    out.push_back(Texture::solid(part + "-" + std::to_string(i), 1, 1, Color::white()));
  return out;
}

inline std::string textureOf(const Material& m) {
  return m.mainTexture ? m.mainTexture->name : "scene";
}

class MenuWorld {
 public:
  MenuWorld() {
    resetGameClassState();
    host = &engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    host->platformName = "VIVO";
    sdk = &engine.extension<MediationLink>().install(std::make_unique<ScriptedMediation>());
    registerGameContent(engine);
    engine.registerScene("Boot", [](Engine& e) { buildAdFacade(e); });
    engine.registerScene("MainMenu", [this](Engine& e) { buildMainMenu(e); });
    engine.registerScene("RobotSelection", [this](Engine& e) { buildRobotSelection(e); });
    engine.registerScene("LevelSelections", [this](Engine& e) { buildLevelSelection(e); });
    engine.registerScene("GamePlay", [](Engine& e) { e.createObject("GamePlayThing"); });
  }
  ~MenuWorld() { resetGameClassState(); }

  // The facade's start-up switches the log off; the screens' log lines are what tests read.
  void boot() {
    engine.loadSceneNow(0);
    engine.runFrame();
    engine.log().setEnabled(true);
  }
  // Loads a screen after the boot scene and runs its first frame (start steps included).
  void open(const std::string& scene) {
    if (!AdEmpty::Instance) boot();
    engine.loadScene(scene);
    engine.runFrame();
    engine.runFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  // ---- main menu
  void buildMainMenu(Engine& e) {
    GameObject& menu = e.createObject("Menu");
    MainMenus& m = menu.addComponent<MainMenus>();
    m.ExitDialouge = e.createObject("ExitDialouge", menu.ref(), false).ref();
  }

  // ---- robot selection: a robot rooted at "Robot" with a skinned body and a gun below it, and a car
  GameObject& part(Engine& e, const std::string& name, ObjRef parent) {
    GameObject& g = e.createObject(name, parent);
    Material m;
    m.name = name;
    g.addComponent<MeshRenderer>().materials = {m};
    return g;
  }
  void buildRobotSelection(Engine& e) {
    GameObject& robot = e.createObject("Robot");
    GameObject& body = e.createObject("Body", robot.ref());
    body.addComponent<SkinnedMeshRenderer>().materials = std::vector<Material>(3);
    part(e, "Gun", body.ref());
    part(e, "Hidden", body.ref()).setActive(false);
    RobotSelection& bodySel = body.addComponent<RobotSelection>();
    bodySel.textures = skinTextures("body");
    GameObject& car = part(e, "Car", {});
    part(e, "Wheel", car.ref());
    RobotSelection& carSel = car.addComponent<RobotSelection>();
    carSel.textures = skinTextures("car");
    GameObject& buttons = e.createObject("SkinButtons");
    HlsClass& hls = buttons.addComponent<HlsClass>();
    hls.robotSelectionObj = {bodySel.self<RobotSelection>(), carSel.self<RobotSelection>()};
  }

  // ---- level selection
  void buildLevelSelection(Engine& e) {
    GameObject& root = e.createObject("LevelSelection");
    LevelSelection& ls = root.addComponent<LevelSelection>();
    GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.addComponent<AudioSource>();
    GameObject& unlock = e.createObject("UnlockButton", root.ref());
    ls.levelunlockButton = unlock.addComponent<Button>().self<Button>();
    S_Rewardedvideo& video = unlock.addComponent<S_Rewardedvideo>();
    ls.levelunlockButton->bind(video.self<Component>(), "ShowRewardedVideo", std::string("LevelUnlocks"));
    for (int n = 1; n <= 10; ++n) {
      GameObject& b = e.createObject("Mission" + std::to_string(n), root.ref());
      b.addComponent<Button>().bind(ls.self<Component>(), "OnLevelSelect", int64_t{n});
      GameObject& lock = e.createObject("Lock", b.ref());
      e.createObject("UnlockMarker", lock.ref(), false);
      ls.Level.push_back(b.ref());
    }
    GameObject& loading = e.createObject("Loading", root.ref(), false);
    ls.Loading = loading.ref();
    GameObject& line = e.createObject("LoadingLine", loading.ref());
    ls.LoadingLine = line.addComponent<Image>().self<Image>();
    line.addComponent<Animation>().clips = {"LoadingBar"};
    ls.butsound = AudioClip::create("click", 0.2);
    ls.NoVideoDialouges = e.createObject("NoVideoDialouges", root.ref(), false).ref();
    video.NovideoAvlaible_Dialog = ls.NoVideoDialouges;
  }

  LevelSelection& levels() { return *engine.findObjectOfType<LevelSelection>(); }
  ObjRef mission(int n) { return levels().Level.at(static_cast<size_t>(n - 1)); }
  bool locked(int n) { return mission(n)->child(0)->activeSelf(); }
  bool marked(int n) { return mission(n)->child(0)->child(0)->activeSelf(); }
  int unlockedCount() {
    int k = 0;
    for (int n = 1; n <= 10; ++n) k += !locked(n);
    return k;
  }
  int unlockCount() { return engine.settings().getInt("UnlockLevels"); }

  Engine engine;
  RecordingHost* host = nullptr;
  ScriptedMediation* sdk = nullptr;
};

class MenuRun : public ::testing::Test, public MenuWorld {};

}  // namespace pm::test
