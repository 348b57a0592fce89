// The four scenes' screens, laid out headless on phone and desktop sizes: nothing a player can tap
// overlaps something else tappable, every text fits its box, and everything keeps inside the
// safe area. Also what the screens show of the game's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/hint_guide.h"
#include "game/mission/level_managers.h"
#include "game/traffic/police_lights.h"
#include "kits/vehicle/mobile_controls.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/mediation/mediation_link.h"
#include "platform/mediation/scripted_mediation.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/menus/menu_scenes.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

// The whole game's scenes with a host and an SDK that record.
struct Game {
  // Class state is cleared before anything is registered, and the menu scenes go in before the
  // mission scene, so index 0 is the main menu.
  Game() {
    resetGameClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    engine.extension<MediationLink>().install(std::make_unique<ScriptedMediation>());
    registerGameContent(engine);
    registerMenuScenes(engine);
    registerGameplayScene(engine);
    // The main menu brings what lives for the whole run (the ad facade).
    engine.loadSceneNow(0);
    seconds(0.1);
  }
  ~Game() { resetGameClassState(); }
  void seconds(double s) {
    // The count is rounded to the nearest frame at 60 a second, so 0.1 s is 6 frames.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
  void open(const std::string& scene) {
    engine.loadScene(scene);
    // Six frames let the requested load take place before the caller presses or measures anything.
    seconds(0.1);
  }
  GameObject& named(const std::string& path) {
    ObjRef g = engine.find(path);
    // Throwing ends the test with the missing path in the message instead of going on with a null
    // reference. A hidden object counts as missing here; any() finds those too.
    if (!g) throw std::runtime_error("no active " + path);
    return *g;
  }
  // Inactive objects included.
  GameObject& any(const std::string& name) {
    for (const ObjRef& g : engine.allObjects()) {
      if (g->name() == name) return *g;
    }
    throw std::runtime_error("no " + name);
  }
  void press(const std::string& path) {
    if (!named(path).getComponent<Button>()->click()) throw std::runtime_error(path + " took no click");
  }
  // The reference is taken without a check, so this may be called only while a mission scene is
  // loaded.
  LevelManagers& mission() { return *engine.findObjectOfType<LevelManagers>(); }
  void play(int level) {
    // Both settings have to be stored before the scene opens. UnlockLevels is overwritten with 10,
    // so a test that needs another value must set it after this call. The objective panel is still
    // up on return, and callers press its OK to begin.
    engine.settings().setInt("UnlockLevels", 10);
    engine.settings().setInt("LevelNo", level);
    open("GamePlay");
    seconds(2);
  }
  Engine engine;
};

// A screen the player can see, reached from a fresh start.
struct Screen {
  const char* name;
  // The steps may take for granted a new Game standing at the main menu, and they need not undo
  // anything, since the layout tests make a Game for each screen they reach.
  std::function<void(Game&)> reach;
};

// The names are also keys: NothingCoversTheMissionTimer picks its two HUD screens by exact text,
// so a name changed here must be changed there too. Inside a recipe the comma operator keeps the
// presses and waits in their written order.
const Screen kScreens[] = {
    {"main menu", [](Game& g) { g.open("MainMenu"); }},
    {"exit dialog", [](Game& g) { g.open("MainMenu"), g.press("MainMenus/Exit"); }},
    {"help", [](Game& g) { g.open("MainMenu"), g.press("MainMenus/Help"); }},
    {"robot selection", [](Game& g) { g.open("RobotSelection"); }},
    {"skin reward dialog", [](Game& g) { g.open("RobotSelection"), g.press("HlsClass/Skin2"); }},
    {"level selection", [](Game& g) { g.open("LevelSelections"); }},
    {"locked level toast", [](Game& g) { g.open("LevelSelections"), g.press("Level6"); }},
    {"objective", [](Game& g) { g.play(1); }},
    {"car HUD", [](Game& g) { g.play(1), g.press("Objective/OK"), g.seconds(2.5); }},
    {"car HUD, wheel",
     [](Game& g) {
       // Each press moves to the next control scheme, from the left and right buttons to tilt and
       // then to the wheel, so it takes two.
       g.play(1), g.press("Objective/OK"), g.seconds(2.5), g.press("carUI/ControlScheme"),
           g.press("carUI/ControlScheme");
     }},
    {"robot HUD",
     [](Game& g) {
       // The two HUDs are swapped by hand, which shows the robot's controls without playing the
       // transformation.
       g.play(2), g.press("Objective/OK"), g.seconds(2.5), g.any("robotUI").setActive(true),
           g.any("carUI").setActive(false);
     }},
    {"pause", [](Game& g) { g.play(2), g.press("Objective/OK"), g.seconds(2.5), g.press("carUI/Pause"); }},
    {"complete",
     [](Game& g) {
       // The panel is switched on directly, so the mission need not be won to measure it.
       g.play(2), g.press("Objective/OK"), g.any("LevelCompleteDialouge").setActive(true), g.seconds(2.5);
     }},
    {"failed", [](Game& g) { g.play(2), g.press("Objective/OK"), g.mission().LevelField(), g.seconds(0.1); }},
    {"settings", [](Game& g) { g.open("MainMenu"), g.press("MainMenus/Settings"); }},
    {"pause settings",
     [](Game& g) {
       g.play(2), g.press("Objective/OK"), g.seconds(2.5), g.press("carUI/Pause"),
           g.press("Pause_Dialouge_Box/Settings");
     }},
    {"campaign complete",
     [](Game& g) { g.play(10), g.press("Objective/OK"), g.mission().RobotKillCount(10), g.seconds(2.5); }},
};

struct Size {
  int w, h;
};
// 16:9, 19.5:9 and 4:3, from the reference screen down to a small phone's.
const Size kSizes[] = {{1280, 720}, {1560, 720}, {960, 720}, {1024, 576},
                       {1040, 480}, {854, 480},  {640, 480}};

std::string nameOf(const UiItem& it) {
  const GameObject* g = it.object.get();
  // An item need not belong to an object, so a null one is named "(layout)". Otherwise the parent
  // goes in front to tell apart objects of the same name, as in carUI/Pause.
  std::string n = g ? g->name() : "(layout)";
  if (g && g->parent()) n = g->parent()->name() + "/" + n;
  return n + " \"" + it.text + "\"";
}

bool overlap(const UiRect& a, const UiRect& b) {
  // These are the sides of the shared area, and a side is negative when the boxes are apart. Both
  // must exceed half a pixel: with a 100 wide box at 0, one at 100 or 99.6 only touches it, while
  // one at 99 overlaps if their heights meet too.
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x),
        h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;
}

void checkLayout(const std::vector<UiItem>& items, float w, float h) {
  const UiRect safe = uiSafeArea(w, h);
  // These pointers reach into items, which is not changed while they are in use.
  std::vector<const UiItem*> tappable;
  for (const UiItem& it : items) {
    const UiRect& r = it.rect;
    // A button counts as tappable only if it accepts presses and a tap at its centre really lands
    // on it. Those lying under a dialog drop out, so they are not reported as overlapping the
    // dialog's own buttons.
    if (it.kind == UiItem::Kind::Button && it.button && it.button->accepts() &&
        hitTest(items, r.x + r.w / 2, r.y + r.h / 2) == it.button) {
      tappable.push_back(&it);
    }
    if (!it.text.empty() && (it.kind == UiItem::Kind::Button || it.kind == UiItem::Kind::Label)) {
      // Line breaks add to the height: two lines at text size 20 need 20 * 1.2 * 2 = 48 pixels.
      // This check comes before the skip below, so texts on overlays are measured as well.
      float lines = static_cast<float>(1 + std::count(it.text.begin(), it.text.end(), '\n'));
      EXPECT_LE(uiTextWidth(it.text, it.textSize), r.w + 0.5f) << nameOf(it) << " is wider than its box";
      EXPECT_LE(it.textSize * 1.2f * lines, r.h + 0.5f) << nameOf(it) << " is taller than its box";
    }
    // What covers the whole screen (a modal shade, a fade, a loading panel) and the advertisements
    // are meant to reach its edges.
    bool wholeScreen = it.kind == UiItem::Kind::Shade || (r.w >= w - 1 && r.h >= h - 1);
    // Items without width take up no room on the screen, so they cannot leave the safe area
    // either.
    if (wholeScreen || it.layer == UiLayer::Overlay || it.rect.w <= 0) continue;
    EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.w <= safe.x + safe.w + 0.5f &&
                r.y + r.h <= safe.y + safe.h + 0.5f)
        << nameOf(it) << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " leaves the safe area";
  }
  // Without this, a screen whose buttons were all refused or covered would pass the overlap check
  // with nothing compared.
  EXPECT_FALSE(tappable.empty()) << "a screen with nothing to tap";
  for (size_t i = 0; i < tappable.size(); ++i) {
    // Starting at i + 1 compares each pair once and no button with itself.
    for (size_t j = i + 1; j < tappable.size(); ++j) {
      EXPECT_FALSE(overlap(tappable[i]->rect, tappable[j]->rect))
          << nameOf(*tappable[i]) << " overlaps " << nameOf(*tappable[j]);
    }
  }
}

TEST(ScreenLayout, EveryScreenFitsEverySize) {
  for (const Screen& s : kScreens) {
    // A new Game for each screen keeps one recipe's settings and open dialogs out of the next.
    Game game;
    s.reach(game);
    // A scene error stops the whole test here, because measuring a half-built screen would only
    // bury the cause under layout failures.
    ASSERT_EQ(game.engine.errors().sceneErrorCount(), 0)
        << s.name << ": " << game.engine.errors().lines().front();
    for (const Size& z : kSizes) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(z.w) + "x" + std::to_string(z.h));
      // No frame runs between sizes, so the same state of the game is laid out seven times and
      // only the size differs.
      checkLayout(layoutUi(game.engine, z.w, z.h), static_cast<float>(z.w), static_cast<float>(z.h));
    }
  }
}

// The countdown is what a player glances at most: whatever the advertisements do, nothing is drawn
// over it, on a desktop, a small screen or a phone held upright.
TEST(ScreenLayout, NothingCoversTheMissionTimer) {
  const char* huds[] = {"car HUD", "robot HUD"};
  for (const char* hud : huds) {
    Game game;
    // A name that matches no entry reaches nothing, and the timer lookup below would then have no
    // mission scene to search.
    for (const Screen& s : kScreens)
      if (std::string(s.name) == hud) s.reach(game);
    const GameObject& timer = *game.engine.findWithTag("LevelL")->find("TimerText");
    AdOverlay& ads = game.engine.extension<AdOverlay>();
    // The card stays up through all three banner places, so the timer is tested against both kinds
    // of advertisement together.
    ads.showCard("native", 60);
    for (auto place :
         {AdOverlay::BannerPlace::None, AdOverlay::BannerPlace::Top, AdOverlay::BannerPlace::Bottom}) {
      ads.showBanner(place, "banner");
      // The last size is upright, which kSizes does not cover.
      for (Size z : {Size{1280, 720}, Size{640, 360}, Size{720, 1600}}) {
        SCOPED_TRACE(std::string(hud) + ", banner " + std::to_string(static_cast<int>(place)) + ", " +
                     std::to_string(z.w) + "x" + std::to_string(z.h));
        auto items = layoutUi(game.engine, z.w, z.h);
        // The timer is matched by object identity, so another text that looks alike cannot be
        // taken for it.
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const UiItem& i) { return i.object.get() == &timer; });
        ASSERT_NE(it, items.end()) << "the timer is not drawn";
        // A colon shows that the label holds a time and not an empty or placeholder text.
        ASSERT_NE(it->text.find(':'), std::string::npos) << it->text;
        EXPECT_GE(it->rect.y, 0);
        // Items are listed in drawing order, so only those after the timer can cover it; what
        // comes before lies beneath.
        for (auto over = it + 1; over != items.end(); ++over) {
          // A hit's flash and the like span the whole screen, clear in the middle.
          if (over->rect.w >= z.w - 1 && over->rect.h >= z.h - 1) continue;
          EXPECT_FALSE(overlap(it->rect, over->rect)) << nameOf(*over) << " covers the timer";
        }
      }
    }
  }
}

// Returns the first item drawn for the object, or null when it is not drawn. The pointer reaches
// into items, so the vector must outlive it and must not be a temporary. Declared ahead because
// the hint test below uses it before its definition.
const UiItem* drawnAs(const std::vector<UiItem>& items, const GameObject& g);

// A hint lies over the HUD without taking its taps, so the layout's overlap check cannot see it
// hiding a button: each hint, shown in the form it teaches, keeps clear of every button but its
// own skip.
TEST(ScreenLayout, NoHintCoversAButton) {
  struct Form {
    int mission;
    bool robot;
    std::vector<const char*> hints;
  };
  // Mission 2 appears twice because its hints are split between the car's form and the robot's.
  const Form forms[] = {{1, false, {"Drive", "GoalArrow"}},
                        {2, false, {"FormSwitch"}},
                        {2, true, {"Walk", "Look", "Fire", "Missile"}}};
  for (const Form& f : forms) {
    Game game;
    game.play(f.mission);
    game.press("Objective/OK");
    game.seconds(2.5);
    if (f.robot) game.any("robotUI").setActive(true), game.any("carUI").setActive(false);
    game.engine.findObjectOfType<HintGuide>()->setEnabled(false);  // shown by hand below
    // Hints that the mission has already put up are hidden, so that one at a time is measured.
    for (const ObjRef& h : game.any("Hints").children()) h->setActive(false);
    for (const char* name : f.hints) {
      GameObject& hint = *game.any("Hints").find(name);
      hint.setActive(true);
      for (Size z : {Size{1280, 720}, Size{1560, 720}, Size{854, 480}}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(z.w) + "x" + std::to_string(z.h));
        auto items = layoutUi(game.engine, z.w, z.h);
        // The hint's Back is the box that could hide a button, so its rectangle stands for the
        // whole hint.
        const UiItem* back = drawnAs(items, *hint.find("Back"));
        ASSERT_TRUE(back) << "the hint is not drawn";
        int buttons = 0;
        for (const UiItem& it : items) {
          // A button whose parent is the hint is its own skip, which may lie on it.
          if (it.kind != UiItem::Kind::Button || !it.object || it.object->parent().get() == &hint) continue;
          ++buttons;
          EXPECT_FALSE(overlap(back->rect, it.rect)) << nameOf(it) << " is under the hint";
        }
        // At least four buttons must have been compared, or a HUD that failed to show would pass
        // unnoticed.
        EXPECT_GE(buttons, 4);
      }
      // Hidden again so that the next hint is measured alone.
      hint.setActive(false);
    }
  }
}

TEST(ScreenLayout, APhonesSidesAreLeftClear) {
  // 1560 by 720 is 19.5:9, and the margin appears at that shape; 16:9 and 4:3 below keep their
  // full width.
  EXPECT_GT(uiSafeArea(1560, 720).x, 20) << "19.5:9 keeps clear of the notch";
  EXPECT_EQ(uiSafeArea(1280, 720).x, 0);
  EXPECT_EQ(uiSafeArea(960, 720).x, 0);
}

// ---- what the screens show of the game's state

const UiItem* drawnAs(const std::vector<UiItem>& items, const GameObject& g) {
  for (const UiItem& it : items) {
    // Identity is compared and not the name, since objects in different places may share one.
    if (it.object.get() == &g) return &it;
  }
  return nullptr;
}

// A tile shows its number and a check for a mission won: one opened by a video, or the last one
// open and not yet won, shows none; the next locked one the play sign, the others their lock.
TEST(ScreenState, LevelTilesCheckOnlyTheMissionsWon) {
  struct Case {
    int unlocked;
    int won;  // bit n-1: mission n
    std::vector<int> checked;
  };
  // With 2 open and none won, tiles 1 and 2 are bare, 3 has the play sign and 4 to 10 the lock.
  // 0b10101 sets bits 0, 2 and 4, which are missions 1, 3 and 5. With 11 open, no tile of the ten
  // is locked or next.
  for (const Case& c : {Case{2, 0, {}}, Case{3, 0b001, {1}}, Case{5, 0b10101, {1, 3, 5}}, Case{11, 0, {}}}) {
    SCOPED_TRACE(std::to_string(c.unlocked) + " open, won " + std::to_string(c.won));
    Game game;
    game.engine.settings().setInt("UnlockLevels", c.unlocked);
    game.engine.settings().setInt("MissionsWon", c.won);
    game.open("LevelSelections");
    auto items = layoutUi(game.engine, 1280, 720);
    for (int n = 1; n <= 10; ++n) {
      const UiItem* tile = drawnAs(items, game.named("Level" + std::to_string(n)));
      ASSERT_TRUE(tile);
      bool checked = std::find(c.checked.begin(), c.checked.end(), n) != c.checked.end();
      // The order of the choices matters: the next tile is also beyond the open ones, so the play
      // sign has to be tested before the lock.
      UiIcon want = checked               ? UiIcon::Check
                    : n == c.unlocked + 1 ? UiIcon::Play
                    : n > c.unlocked      ? UiIcon::Lock
                                          : UiIcon::None;
      EXPECT_EQ(tile->icon, want) << "mission " << n;
      EXPECT_EQ(tile->text, std::to_string(n));
    }
  }
}

// Winning a mission is what puts its check on: mission 1 at the station.
TEST(ScreenState, WinningAMissionChecksItsTile) {
  Game game;
  game.play(1);
  game.press("Objective/OK");
  game.seconds(1);
  // The win is reported directly, without driving to the station.
  game.mission().onComplete();
  // Mission 1 is bit 0, so the stored value is 1.
  EXPECT_EQ(game.engine.settings().getInt("MissionsWon"), 1);
  game.open("LevelSelections");
  auto items = layoutUi(game.engine, 1280, 720);
  EXPECT_EQ(drawnAs(items, game.named("Level1"))->icon, UiIcon::Check);
  // Mission 2 is open, because play() unlocked ten, but it has not been won and so stays bare.
  EXPECT_EQ(drawnAs(items, game.named("Level2"))->icon, UiIcon::None);
}

TEST(ScreenState, TheLightsButtonShowsWhetherTheLightsAreOn) {
  Game game;
  game.play(1);
  game.press("Objective/OK");
  game.seconds(2.5);
  GameObject& button = game.named("carUI/PoliceLights");
  // This refers to the live component, so activeLight shows the new state after each press.
  const PoliceLights& lights = *game.named("CarSoundon").getComponent<PoliceLights>();
  // Three rounds see the lights in both states and back again, whichever state they start in.
  for (int press = 0; press < 3; ++press) {
    // The layout is taken anew each round, as the items of an earlier one keep the icon and light
    // they were made with.
    auto items = layoutUi(game.engine, 1280, 720);
    const UiItem* it = drawnAs(items, button);
    ASSERT_TRUE(it);
    EXPECT_EQ(it->icon, UiIcon::Lights);
    EXPECT_EQ(it->lit, lights.activeLight ? 1 : 0) << "press " << press;
    bool before = lights.activeLight;
    game.press("carUI/PoliceLights");
    game.seconds(0.1);
    EXPECT_NE(lights.activeLight, before) << "each press switches the lights";
  }
}

TEST(ScreenState, TheSchemeButtonAndTheOnScreenSteeringFollowTheScheme) {
  Game game;
  game.play(1);
  game.press("Objective/OK");
  game.seconds(2.5);
  const MobileControls& controls = *game.engine.findObjectOfType<MobileControls>();
  GameObject& scheme = game.named("carUI/ControlScheme");
  struct Expect {
    int scheme;
    UiIcon button;
    UiIcon steering;  // the wheel or the tilt hint; None: the left and right buttons
  };
  // The fourth row repeats the first to show that the third press wraps round to scheme 0.
  const Expect cycle[] = {{0, UiIcon::LeftRight, UiIcon::None},
                          {1, UiIcon::Tilt, UiIcon::Tilt},
                          {2, UiIcon::Wheel, UiIcon::Wheel},
                          {0, UiIcon::LeftRight, UiIcon::None}};
  for (const Expect& e : cycle) {
    SCOPED_TRACE("scheme " + std::to_string(e.scheme));
    // If the scheme itself is wrong, the icons checked below would mean nothing, so the test
    // stops.
    ASSERT_EQ(controls.scheme, e.scheme);
    auto items = layoutUi(game.engine, 1280, 720);
    ASSERT_TRUE(drawnAs(items, scheme));
    EXPECT_EQ(drawnAs(items, scheme)->icon, e.button);
    UiIcon steering = UiIcon::None;
    for (const UiItem& it : items) {
      // The wheel or the tilt hint is an icon item belonging to carUI itself, not to a child
      // object. If there is none, steering stays None, which is what scheme 0 expects.
      if (it.kind == UiItem::Kind::Icon && it.object.get() == &game.named("carUI")) steering = it.icon;
    }
    EXPECT_EQ(steering, e.steering);
    // The buttons are drawn, and tappable, only while they steer; their objects stay as they were.
    const UiItem* left = drawnAs(items, game.any("LeftMove"));
    EXPECT_EQ(left != nullptr, e.steering == UiIcon::None);
    game.press("carUI/ControlScheme");
  }
}

TEST(ScreenState, TheSkinScreenOpensInTheStoredSkinAndMarksIt) {
  Game game;
  // The skin is stored before the screen opens, and no skin button is pressed in this test.
  game.engine.settings().setInt("Color", 2);
  game.open("RobotSelection");
  game.seconds(0.1);
  for (const char* part : {"Car", "Robot/Gun"}) {
    auto r = game.named(part).getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->materials.at(0).mainTexture) << part << " wears no skin";
  }
  auto items = layoutUi(game.engine, 1280, 720);
  for (int n = 0; n < 4; ++n) {
    const UiItem* it = drawnAs(items, game.named("HlsClass/Skin" + std::to_string(n)));
    ASSERT_TRUE(it);
    // Exactly one of the four buttons is lit, the one for the stored skin.
    EXPECT_EQ(it->lit, n == 2 ? 1 : 0) << "skin " << n;
  }
  // The single entry is this test's own setInt; a second would mean that the screen wrote the skin
  // back while opening.
  EXPECT_EQ(game.engine.transcript().count("setting", "Color"), 1) << "opening stores nothing";
}

// What the menu screens show behind their buttons, as the renderer is asked to draw it.
TEST(ScreenLook, TheMenuStreetIsPaintedAndItsCarHasLampsAndTyres) {
  // The constructor has already loaded the main menu, so the frame can be drawn at once.
  Game game;
  DrawList frame = buildDrawList(game.engine, 1280, 720);
  std::set<std::string> parts;
  for (const DrawItem& item : frame.items) {
    // Occluded items are left out, so a part that is in the scene but hidden behind something does
    // not count. The set merges parts with the same path, such as several tyres.
    if (!item.occluded) parts.insert(item.path);
  }
  for (const char* part : {"MenuBackdrop/PoliceCar/Tyre", "MenuBackdrop/PoliceCar/LampRed",
                           "MenuBackdrop/PoliceCar/HeadLamp", "MenuBackdrop/PoliceCar/Windscreen"}) {
    EXPECT_TRUE(parts.count(part)) << part << " not on screen";
  }
  EXPECT_TRUE(frame.sun.shadows);
}

TEST(ScreenLook, TheMainMenuAndTheLevelGridStandInThePaintedCity) {
  Game game;
  for (const char* screen : {"MainMenu", "LevelSelections"}) {
    game.open(screen);
    std::set<Surface> surfaces;
    for (const DrawItem& item : buildDrawList(game.engine, 1280, 720).items) {
      // Only the kind of surface is kept, so the test holds wherever the streets and buildings
      // stand.
      if (!item.occluded) surfaces.insert(item.material.surface);
    }
    EXPECT_TRUE(surfaces.count(Surface::Street)) << screen << ": road paint";
    EXPECT_TRUE(surfaces.count(Surface::Facade)) << screen << ": window grids";
  }
}

TEST(ScreenLook, ASkinPaintsTheCarsBodyButNotItsGlassLampsOrTyres) {
  Game game;
  game.open("RobotSelection");
  // Skin 0 needs no reward, so it is worn straight after the press.
  game.press("HlsClass/Skin0");
  // The body must wear a texture first, or trim without one would prove nothing.
  ASSERT_TRUE(game.named("Car").getComponent<MeshRenderer>()->materials.at(0).mainTexture);
  DrawList frame = buildDrawList(game.engine, 1280, 720);
  int trim = 0, stands = 0;
  for (const DrawItem& item : frame.items) {
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    if (item.path.rfind("CarTrim/", 0) == 0) {
      ++trim;
      EXPECT_FALSE(item.material.mainTexture) << item.path << " wears the skin";
    }
    // This stands outside the branch above because the stands are not part of the trim; each match
    // adds 1.
    stands += item.path == "Showroom/Stand";
  }
  EXPECT_GE(trim, 10) << "the car's glass, lamps and tyres on screen";
  EXPECT_EQ(stands, 2) << "the robot and the car each on a stand";
}

TEST(ScreenState, TheLevelGridMarksPlayedAndNextLevelsAndALockedPressSaysSo) {
  Game game;
  game.engine.settings().setInt("UnlockLevels", 3);
  // Bits 0 and 1 are missions 1 and 2, which leaves mission 3 open but not won.
  game.engine.settings().setInt("MissionsWon", 0b11);  // missions 1 and 2 won
  game.open("LevelSelections");
  auto items = layoutUi(game.engine, 1280, 720);
  // Tile 4 follows the last open one and gets the play sign, while tile 5 is simply locked.
  const UiIcon expected[] = {UiIcon::Check, UiIcon::Check, UiIcon::None, UiIcon::Play, UiIcon::Lock};
  for (int n = 1; n <= 5; ++n) {
    const UiItem* it = drawnAs(items, game.named("Level" + std::to_string(n)));
    ASSERT_TRUE(it);
    EXPECT_EQ(it->icon, expected[n - 1]) << "level " << n;
  }
  // The toast starts out hidden, so it is looked up with any(), and the reference is kept to watch
  // it appear and go.
  ObjRef toast = game.any("LockedToast").ref();
  EXPECT_FALSE(toast->activeSelf());
  game.press("Level7");
  EXPECT_TRUE(toast->activeSelf());
  EXPECT_EQ(game.engine.activeSceneName(), "LevelSelections") << "a locked level starts nothing";
  // 1.6 s is 96 frames, by which time the toast must have hidden itself.
  game.seconds(1.6);
  EXPECT_FALSE(toast->activeSelf()) << "the toast is short";
  // Mission 2 is open, so pressing it must not bring the toast back.
  game.press("Level2");
  EXPECT_FALSE(toast->activeSelf());
}

}  // namespace
}  // namespace pm::test
