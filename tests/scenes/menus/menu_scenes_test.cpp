/*
 * Drives the menu screens the way a player would, by pressing buttons, and checks the stored
 * settings, the host calls and the objects that result. A MenuGame sets up one run: it clears
 * class state, installs the recording host and the scripted mediation, registers the scenes and
 * loads the first. Tests then open a scene by name, press buttons by path and step frames, because
 * loads, ad rewards and the loading gate need frames to take effect. The helpers throw when a path
 * or a click fails, which GoogleTest reports as a failed test.
 */
#include "scenes/menus/menu_scenes.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/ads/channel/ad_empty.h"
#include "game/ads/mediation/s_ads.h"
#include "game/ads/mediation/s_ads_setting.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/mission/mission_catalogue.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/mediation/mediation_link.h"
#include "platform/mediation/scripted_mediation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

void resetRun() {
  resetGameClassState();
}

// One launch of the program with the menu screens, a recording host that answers every rewarded
// ad with "Reward", and a scripted mediation SDK.
struct MenuGame {
  // An empty channel means that the host reports no platform name at all, which
  // MoreExcitingButtonExistsOnlyOnOppo tries as a case of its own.
  explicit MenuGame(std::optional<std::string> channel = "VIVO") {
    resetRun();
    host = &engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    host->platformName = std::move(channel);
    // The script captures this, so a MenuGame has to stay where it was built. The reward is posted
    // as a host message, and a test that asks for one steps frames before checking the result.
    host->scripts["ADShowReward"] = [this](const std::optional<std::string>&) {
      engine.hostMessages().post({"AdEmpty", "ReceiveRewardFromAndroid", "Reward"});
    };
    engine.extension<MediationLink>().install(std::make_unique<ScriptedMediation>());
    registerMenuScenes(engine);
    registerGameContent(engine);
    // GamePlay is one bare object here, enough to check by scene name that a mission was started.
    // It is registered after the menu scenes, which keep indices 0 to 2.
    engine.registerScene("GamePlay", [](Engine& e) { e.createObject("Mission"); });
    engine.loadSceneNow(0);
    frames(2);
  }
  ~MenuGame() { resetRun(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  void open(const std::string& scene) {
    engine.loadScene(scene);
    // The requested load gets two frames before the caller looks for anything in the new scene.
    frames(2);
  }
  GameObject& named(const std::string& path) {
    // The search finds active objects only, so a hidden one also ends in the exception. Use
    // firstNamed for those.
    ObjRef g = engine.find(path);
    if (!g) throw std::runtime_error("no active " + path);
    return *g;
  }
  void press(const std::string& path) {
    // A click that is refused throws, so a disabled button cannot pass for a pressed one.
    if (!named(path).getComponent<Button>()->click()) throw std::runtime_error(path + " took no click");
  }
  // Inactive objects included.
  ObjRef firstNamed(const std::string& name) const {
    for (const ObjRef& g : engine.allObjects()) {
      if (g->name() == name) return g;
    }
    return {};
  }
  int objectsNamed(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise, hidden objects included.
    for (const ObjRef& g : engine.allObjects()) n += g->name() == name;
    return n;
  }

  Engine engine;
  // The engine's HostLink owns the host, so this pointer is good only as long as the engine.
  RecordingHost* host = nullptr;
};

TEST(MenuScenes, StartAtTheMainMenuAndKeepOneFacadeAndSettingsAcrossLoads) {
  MenuGame game;
  EXPECT_EQ(game.engine.sceneName(0), "MainMenu");
  EXPECT_EQ(game.engine.sceneName(1), "RobotSelection");
  EXPECT_EQ(game.engine.sceneName(2), "LevelSelections");
  EXPECT_EQ(game.engine.activeSceneName(), "MainMenu");
  // The address is kept before any further load, so a facade that was replaced by a new one would
  // show up below even if the count stayed at one.
  GameObject* facade = &AdEmpty::Instance->gameObject();
  for (const char* scene :
       {"RobotSelection", "LevelSelections", "RobotSelection", "MainMenu", "RobotSelection"}) {
    SCOPED_TRACE(scene);
    game.open(scene);
    EXPECT_EQ(&AdEmpty::Instance->gameObject(), facade) << "the first facade serves the whole run";
    EXPECT_EQ(game.objectsNamed("AdEmpty"), 1);
    EXPECT_EQ(game.objectsNamed("RewardDialog"), 1);
    EXPECT_GE(game.objectsNamed("S_AdsSetting"), 1) << "the first settings object lives on";
  }
  EXPECT_TRUE(S_AdsSetting::Setting_Instant);
  EXPECT_EQ(S_AdsSetting::Ban_Pos, Banner_Pos::Bottom);
  EXPECT_EQ(game.engine.errors().sceneErrorCount(), 0) << game.engine.errors().lines().front();
}

// Each displayed part wears its own texture of the chosen skin, the skinned body on every material.
TEST(MenuScenes, SkinButtonsRetextureEveryDisplayedPartWithItsOwnPicture) {
  MenuGame game;
  game.open("RobotSelection");
  // Skin 0 comes second, so going back to it from another skin is covered as well.
  for (int skin : {2, 0, 3, 1}) {
    SCOPED_TRACE(skin);
    const std::string n = std::to_string(skin);
    game.press("HlsClass/Skin" + n);
    // Skin 0 is put on at once, while the others wait for the reward dialog's Yes and the host's
    // answer.
    if (skin != 0) {
      game.press("RewardDialog/Button_Yes");
      game.frames(2);
    }
    EXPECT_EQ(game.engine.settings().getInt("Color"), skin);
    const auto& body = game.named("Robot/Body").getComponent<SkinnedMeshRenderer>()->materials;
    ASSERT_FALSE(body.empty());
    for (const Material& m : body) {
      ASSERT_TRUE(m.mainTexture) << m.name;
      EXPECT_EQ(m.mainTexture->name, "RobotBody_Skin" + n) << m.name;
    }
    struct Part {
      const char* path;
      const char* textures;
    };
    // The car and its wheels share one texture name, whereas the robot's gun and missile pod have
    // their own.
    for (Part p : {Part{"Robot/Gun", "RobotGun_Skin"}, Part{"Robot/MissilePod", "Missile_Skin"},
                   Part{"Car", "RobotCar_Skin"}, Part{"Car/Wheels", "RobotCar_Skin"}}) {
      const Material& m = game.named(p.path).getComponent<MeshRenderer>()->materials.at(0);
      ASSERT_TRUE(m.mainTexture) << p.path;
      EXPECT_EQ(m.mainTexture->name, p.textures + n) << p.path;
    }
  }
  // Four skins were pressed, but skin 0 shows no ad, which leaves three.
  EXPECT_EQ(game.host->count("ADShowReward"), 3);
  EXPECT_EQ(game.engine.errors().sceneErrorCount(), 0);
}

TEST(MenuScenes, MoreExcitingButtonExistsOnlyOnOppo) {
  struct Case {
    std::optional<std::string> channel;
    bool shown;
  };
  // The lower-case name shows that the channel is compared with its case.
  for (const Case& c : {Case{"OPPO", true}, Case{"VIVO", false}, Case{"MI", false}, Case{std::nullopt, false},
                        Case{"oppo", false}}) {
    SCOPED_TRACE(c.channel.value_or("none"));
    MenuGame game(c.channel);
    // The button exists on every channel tried and is merely switched off on the others, so it
    // must be looked up with hidden objects included.
    ObjRef button = game.firstNamed("MoreExciting");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->activeSelf(), c.shown);
    if (c.shown) {
      game.press("MainMenus/MoreExciting");
      EXPECT_EQ(game.host->count("MoreExciting"), 1);
    }
  }
}

// Every mission button starts its own mission, not a neighbour's.
TEST(MenuScenes, EachMissionButtonStoresItsOwnNumber) {
  MenuGame game;
  game.engine.settings().setInt("UnlockLevels", 10);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    game.open("LevelSelections");
    game.press("Level" + std::to_string(n));
    // The number is checked before any frame runs, so it has to be stored by the press itself and
    // not by the later scene change.
    EXPECT_EQ(game.engine.settings().getInt("LevelNo"), n);
    game.seconds(1.1);
    EXPECT_EQ(game.engine.activeSceneName(), "GamePlay");
  }
  EXPECT_EQ(game.host->count("ADShowNative"), 10);
  EXPECT_EQ(game.engine.errors().sceneErrorCount(), 0);
}

// The grid has a button per row of the catalogue, and the unlock video stays on offer until the
// last of them is open.
TEST(MenuScenes, TheLevelGridFollowsTheCatalogue) {
  MenuGame game;
  // A copy of row 10 becomes mission 11, and it must be added before the level screen is opened,
  // since the grid is built from the catalogue.
  missions(game.engine).add(missions(game.engine).row(10));
  // With 10 of 11 open there is still one to unlock, so the video is offered; with 11 open there
  // is none.
  for (auto [unlocked, offered] : {std::pair{10, true}, std::pair{11, false}}) {
    SCOPED_TRACE(unlocked);
    game.engine.settings().setInt("UnlockLevels", unlocked);
    game.open("LevelSelections");
    EXPECT_EQ(game.objectsNamed("Level11"), 1);
    EXPECT_EQ(game.objectsNamed("Level12"), 0);
    EXPECT_EQ(game.firstNamed("levelunlockButton")->activeSelf(), offered);
  }
  game.press("Level11");
  EXPECT_EQ(game.engine.settings().getInt("LevelNo"), 11);
}

// The gate's bar fills over its two seconds of game time, holds while time is frozen, and starts
// empty again the next time the panel shows.
TEST(MenuScenes, LoadingBarFollowsTheGateInGameTime) {
  MenuGame game;
  AdEmpty& facade = *AdEmpty::Instance;
  Image& bar = *facade.Loading1->find("Bar")->getComponent<Image>();
  facade.Input(facade.Loading1, {});
  game.seconds(1);
  // One of the two seconds has passed, hence half a bar.
  EXPECT_NEAR(bar.fillAmount(), 0.5, 0.02);
  game.engine.setTimeScale(0);
  game.seconds(3);
  EXPECT_NEAR(bar.fillAmount(), 0.5, 0.02);
  EXPECT_TRUE(facade.Loading1->activeSelf());
  game.engine.setTimeScale(1);
  // Only unfrozen time counts: 1 + 0.95 = 1.95 s, or about 0.975 of the bar. The next 0.1 s passes
  // the two-second mark and closes the panel.
  game.seconds(0.95);
  EXPECT_GT(bar.fillAmount(), 0.95);
  game.seconds(0.1);
  EXPECT_FALSE(facade.Loading1->activeSelf());
  facade.Input(facade.Loading1, {});
  game.frames(1);
  // One frame is 1/60 s of two seconds, about 0.008, so a bar left over from the first showing
  // would fail here.
  EXPECT_LT(bar.fillAmount(), 0.05);
}

}  // namespace
}  // namespace pm::test
