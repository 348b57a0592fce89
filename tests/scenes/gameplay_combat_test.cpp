// Fights in the mission scene: shots leave the muzzle for the point under the crosshair at any
// range, on touch the assist helps a near miss onto a target while a mouse aims on its own, armour
// turns the gun from the front but not a missile, and the enemies keep to their mission's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "game/avatar/fire_button.h"
#include "game/avatar/missile.h"
#include "game/avatar/robot_convert.h"
#include "game/mission/hit_mark_color.h"
#include "game/mission/kill_popup.h"
#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "kits/shooter/aim.h"
#include "kits/shooter/armour.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/health_hud.h"
#include "kits/shooter/hit_flash.h"
#include "kits/shooter/missile_lock.h"
#include "kits/shooter/player_health.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/render/camera_shake.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_placement.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "support/gameplay_fixture.h"

namespace pm::test {
namespace {

class Fight : public GameplayFixture {
 protected:
  // Mission `n` in the robot form, its enemies standing still out of the way.
  void robotForm(int n = 3) {
    mission = n;
    start(n);
    engine.find("Objective/OK")->getComponent<Button>()->click();
    seconds(2.1);
    engine.find("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
    seconds(3);  // transformed and standing
    for (ObjRef e : group()->children()) {
      e->getComponent<EnemyAI>()->setEnabled(false);
      e->getComponent<NavMeshAgent>()->setEnabled(false);  // it would turn them where they walk
      e->setPosition(e->position() + Vec3{0, 0, 300});
    }
    aim = engine.find("Robotplayer")->getComponent<Aim>();
    ASSERT_TRUE(aim);
  }
  // Enemy `which` on the street `metres` ahead, `side` degrees right of the crosshair's ray seen
  // from above, turned `facing` degrees from facing the player.
  GameObject& enemyAhead(int which, float metres, float side, float facing) {
    Vec3 dir = aim->direction();
    dir.y = 0;
    dir = Quat::angleAxis(side, Vec3::up()).rotate(dir.normalized());
    GameObject& e = *group()->child(which);
    Vec3 at = aim->origin() + dir * metres;
    e.setPosition({at.x, 0, at.z});
    e.setRotation(Quat::lookRotation(Quat::angleAxis(facing, Vec3::up()).rotate(-dir)));
    seconds(0.1);  // the physics takes in the move at its next step
    return e;
  }
  ObjRef group() { return engine.find(MissionCatalogue::enemyGroupName(mission)); }
  // As a player does it mid-mission: pause, settings, `times` presses of a row's button, back.
  void changeSetting(const std::string& row, const char* button, int times) {
    press("robotUI/Pause");
    press("Pause_Dialouge_Box/Settings");
    for (int i = 0; i < times; ++i) press("SettingsPanel/" + row + "/" + button);
    press("SettingsPanel/Close");
    press("Pause_Dialouge_Box/Resume");
    seconds(0.1);
  }
  void press(const std::string& path) {
    ObjRef b = engine.find(path);
    ASSERT_TRUE(b) << path;
    ASSERT_TRUE(b->getComponent<Button>()->click()) << path;
    engine.runFrame(Engine::kHeadlessFrame);
  }
  int count(const std::string& name) {
    int n = 0;
    for (ObjRef& g : engine.allObjects()) n += g->name() == name && g->activeInHierarchy();
    return n;
  }
  Ref<Aim> aim;
  int mission = 3;
};

TEST_F(Fight, AMissileUnderTheCrosshairKillsAtAnyRange) {
  robotForm();
  Missile& launcher = *engine.find("robotUI")->getComponent<Missile>();
  int kills = 0;
  HitMarkColor& cross = *engine.find("Eye")->getComponent<HitMarkColor>();
  // Facing the player: the missile goes through the chest's armour.
  for (float metres : {15.0f, 50.0f, 80.0f}) {
    SCOPED_TRACE(testing::Message() << metres << " m");
    GameObject& e = enemyAhead(kills, metres, 0, 0);
    EXPECT_TRUE(cross.onTarget) << "red over it";
    launcher.BulletFireDown();
    seconds(0.6);
    EXPECT_EQ(LevelManagers::Count, ++kills);
    EXPECT_FALSE(e.activeSelf());
  }
  EXPECT_FALSE(cross.onTarget) << "white over the empty street";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Fight, OnTouchATapThreeDegreesOffHitsWithAMouseItMisses) {
  robotForm();
  FireButton& gun = *engine.find("robotUI")->getComponent<FireButton>();
  InputState& in = engine.extension<InputState>();
  struct Case {
    InputState::Pointer pointer;
    float side;
    bool hits;
  };
  const Case cases[] = {
      {InputState::Pointer::Mouse, 3, false},
      {InputState::Pointer::Touch, 3, true},
      {InputState::Pointer::Touch, -3, true},
      {InputState::Pointer::Touch, 8, false},  // well outside the cone
  };
  int kills = 0, which = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.pointer == InputState::Pointer::Touch ? "touch " : "mouse ")
                                    << c.side);
    in.setPointer(c.pointer);
    // Side on, so the core shows.
    GameObject& e = enemyAhead(which, 40, c.side, 90);
    gun.BulletFireDown();
    seconds(0.5);
    if (c.hits) ++kills, ++which;
    EXPECT_EQ(LevelManagers::Count, kills);
    EXPECT_EQ(e.activeSelf(), !c.hits);
  }
}

// The settings screen's rows reach the mission under way: aim assist off, a near miss misses;
// shake off, a blast leaves the view still; and back up, both return.
TEST_F(Fight, TheAimAssistAndShakeRowsTurnThemOffAndOnInAMissionUnderWay) {
  robotForm();
  FireButton& gun = *engine.find("robotUI")->getComponent<FireButton>();
  CameraShake& shake = engine.extension<CameraShake>();
  engine.extension<InputState>().setPointer(InputState::Pointer::Touch);

  changeSetting("AimAssist", "Down", 4);
  EXPECT_EQ(aim->assistScale, 0);
  GameObject& target = enemyAhead(0, 40, 3, 90);
  gun.BulletFireDown();
  seconds(0.5);
  EXPECT_EQ(LevelManagers::Count, 0) << "a tap 3 degrees off misses without the assist";
  EXPECT_TRUE(target.activeSelf());

  changeSetting("Shake", "Down", 4);
  EXPECT_EQ(shake.scale, 0);
  seconds(1.5);
  GameObject& road = *engine.find("City/Road");
  auto blastAt = [&](float metres) {
    Vec3 at = aim->origin() + aim->direction() * metres;
    ObjRef missile = engine.spawn(Template{"Rocket"}, at);
    engine.deliverTrigger(*missile, TriggerPhase::Enter, Contact{road.ref(), {}, at});
  };
  auto largestTurn = [&] {
    float most = 0;
    for (int i = 0; i < 30; ++i) {
      engine.runFrame(Engine::kHeadlessFrame);
      const float w = std::min(std::fabs(shake.offset().w), 1.0f);
      most = std::max(most, 2 * std::acos(w) * 57.29578f);  // degrees the view turns
    }
    return most;
  };
  blastAt(6);
  EXPECT_LT(largestTurn(), 1e-3f) << "no shake";

  changeSetting("Shake", "Up", 4);
  changeSetting("AimAssist", "Up", 4);
  seconds(1.5);
  blastAt(6);
  EXPECT_GT(largestTurn(), 0.1f) << "shakes again";
  EXPECT_EQ(aim->assistScale, 1);
  gun.BulletFireDown();
  seconds(0.5);
  EXPECT_EQ(LevelManagers::Count, 1) << "and the near miss hits again";
  EXPECT_FALSE(target.activeSelf());
}

// The lock ring's item on a 1280 x 720 screen, if it is drawn.
std::optional<UiItem> lockRingOnScreen(const Engine& engine) {
  for (const UiItem& item : layoutUi(engine, 1280, 720))
    if (item.object && item.object->name() == "LockRing") return item;
  return std::nullopt;
}

TEST_F(Fight, TheLauncherLocksOnAfterAMomentWithinItsConeRangeAndSight) {
  robotForm();
  engine.extension<InputState>().setPointer(InputState::Pointer::Mouse);  // no aim assist
  MissileLock& lock = *engine.find("robotUI")->getComponent<MissileLock>();
  seconds(0.1);  // the robots out of the way are out of its cone too
  ASSERT_FALSE(lock.candidate());
  struct Case {
    float metres, side;
    bool locks;
  };
  for (const Case& c : {Case{60, 6, true}, Case{40, -8, true}, Case{60, 13, false}, Case{165, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.metres << " m, " << c.side << " degrees");
    GameObject& e = enemyAhead(0, c.metres, c.side, 0);
    seconds(0.1);  // 0.2 s in all
    EXPECT_FALSE(lock.locked()) << "not yet";
    EXPECT_FALSE(lockRingOnScreen(engine));
    seconds(0.15);
    EXPECT_EQ(lock.locked().get(), c.locks ? &e : nullptr);
    std::optional<UiItem> ring = lockRingOnScreen(engine);
    ASSERT_EQ(ring.has_value(), c.locks);
    if (ring) {
      const float x = ring->rect.x + ring->rect.w / 2;
      EXPECT_EQ(x > 640, c.side > 0) << "over the target, on its side of the crosshair";
      EXPECT_GT(std::abs(x - 640), 20);
    }
    e.setPosition(e.position() + Vec3{0, 0, 300});  // out of the way of the next case
    seconds(0.1);
  }

  // Held, and another comes nearer the crosshair: the lock sticks to the first.
  GameObject& first = enemyAhead(0, 50, 7, 0);
  seconds(0.05);
  GameObject& second = enemyAhead(1, 45, 1, 0);
  seconds(0.15);
  EXPECT_EQ(lock.locked().get(), &first);
  second.setPosition(second.position() + Vec3{0, 0, 300});

  // Held, then a wall comes between: the lock drops at once.
  enemyAhead(0, 40, 5, 0);
  seconds(0.4);
  ASSERT_TRUE(lock.locked());
  GameObject& wall = engine.createObject("Wall");
  wall.setPosition(aim->origin() + aim->direction() * 12);
  wall.setRotation(Quat::lookRotation(aim->direction()));
  wall.addComponent<BoxCollider>().setSize({12, 12, 1});
  seconds(0.1);
  EXPECT_FALSE(lock.locked()) << "out of sight";
  EXPECT_FALSE(lockRingOnScreen(engine));
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Fight, ALockedMissileHitsATargetTheCrosshairIsNotOn) {
  robotForm();
  engine.extension<InputState>().setPointer(InputState::Pointer::Mouse);
  Missile& launcher = *engine.find("robotUI")->getComponent<Missile>();
  seconds(0.1);
  GameObject& e = enemyAhead(0, 50, 6, 0);
  // Fired before the lock holds: to the crosshair's point, past the robot.
  launcher.BulletFireDown();
  seconds(0.6);
  EXPECT_EQ(LevelManagers::Count, 0);
  EXPECT_TRUE(e.activeSelf());
  // Locked: it goes for the robot, armour and all.
  launcher.BulletFireDown();
  seconds(0.6);
  EXPECT_EQ(LevelManagers::Count, 1);
  EXPECT_FALSE(e.activeSelf());
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

// Where each hit came from, round the crosshair, and the view knocked away from it.
TEST_F(Fight, AHitIsMarkedTowardsWhereItCameFromAndKicksTheViewAway) {
  robotForm();
  PlayerHealth& health = *engine.find("Robotplayer")->getComponent<PlayerHealth>();
  health.maxHealth = health.health = 1e6f;
  DamageMarkers& markers = *engine.find("robotUI/HitMarkers")->getComponent<DamageMarkers>();
  CameraShake& shake = engine.extension<CameraShake>();
  auto from = [&](float degrees) {  // 20 m away, that many degrees clockwise from ahead
    Vec3 ahead = aim->direction();
    ahead.y = 0;
    return aim->origin() + Quat::angleAxis(degrees, Vec3::up()).rotate(ahead.normalized()) * 20;
  };
  auto marked = [&] {
    std::vector<UiItem> out;
    for (const UiItem& item : layoutUi(engine, 1280, 720))
      if (item.object && item.object->name() == "HitMarkers") out.push_back(item);
    return out;
  };
  struct Case {
    const char* name;
    float degrees;
    int right, below;  // where the marker sits from the middle: -1, 0 or 1
  };
  for (const Case& c : {Case{"left", -90, -1, 0}, Case{"right", 90, 1, 0}, Case{"behind", 180, 0, 1},
                        Case{"ahead", 0, 0, -1}}) {
    SCOPED_TRACE(c.name);
    health.TakeDamageFrom(5, from(c.degrees));
    engine.runFrame();
    ASSERT_EQ(markers.markers().size(), 1u);
    std::vector<UiItem> items = marked();
    ASSERT_EQ(items.size(), 1u);
    const float dx = items[0].rect.x + items[0].rect.w / 2 - 640,
                dy = items[0].rect.y + items[0].rect.h / 2 - 360;
    EXPECT_EQ((dx > 40) - (dx < -40), c.right);
    EXPECT_EQ((dy > 40) - (dy < -40), c.below);
    // Knocked away: turned left by a hit from the right, tipped up by one from ahead.
    const Vec3 kick = shake.kickLeft();
    EXPECT_EQ((kick.y > 0.05f) - (kick.y < -0.05f), -c.right);
    EXPECT_EQ((kick.x > 0.05f) - (kick.x < -0.05f), c.below);
    seconds(1.1);
    EXPECT_TRUE(markers.markers().empty()) << "faded";
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(shake.kickLeft().length(), 0) << "the view back";
  }

  // Five at once: four markers, the newest ones.
  for (float d : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}) health.TakeDamageFrom(2, from(d));
  engine.runFrame();
  ASSERT_EQ(markers.markers().size(), 4u);
  EXPECT_NEAR(markers.bearing(markers.markers().front().source), 20, 1);
  EXPECT_EQ(marked().size(), 4u);
  seconds(1.1);

  // A real shot, from the robot's right.
  const Vec3 chest = engine.find("Robotplayer")->position() + Vec3{0, 1.2f, 0};
  ASSERT_TRUE(engine.spawn(Template{"EnemyShot"}, from(90), Quat::lookRotation(chest - from(90))));
  for (int i = 0; i < 60 && markers.markers().empty(); ++i) engine.runFrame();
  ASSERT_EQ(markers.markers().size(), 1u);
  EXPECT_NEAR(markers.bearing(markers.markers().front().source), 90, 10);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Fight, OnTouchTheLookSlowsNearATargetAndDriftsOntoItOnlyWhileMoving) {
  robotForm();
  InputState& in = engine.extension<InputState>();
  enemyAhead(0, 40, 2, 0);
  in.setPointer(InputState::Pointer::Touch);
  EXPECT_FLOAT_EQ(aim->steer(0, false), 0) << "still: no pull";
  float pulled = aim->steer(0, true);
  EXPECT_GT(pulled, 0) << "towards the target on the right";
  EXPECT_LE(pulled, aim->maxPull);
  EXPECT_LT(std::abs(aim->steer(2, false)), 2) << "friction";
  in.setPointer(InputState::Pointer::Mouse);
  EXPECT_FLOAT_EQ(aim->steer(2, true), 2) << "a mouse turns as it is moved";
}

TEST_F(Fight, ArmourTurnsTheGunWithAPingFromTheFrontButNotFromBehindNorAMissile) {
  // Mission 10: robots 2 and 5 are heavy ones, 3 a fast one, 7 to 9 come later.
  robotForm(10);
  FireButton& gun = *engine.find("robotUI")->getComponent<FireButton>();
  Missile& launcher = *engine.find("robotUI")->getComponent<Missile>();
  engine.extension<InputState>().setPointer(InputState::Pointer::Mouse);
  struct Case {
    const char* what;
    int robot;
    float facing;
    bool chestOpen, missile, kills;
  };
  const Case cases[] = {
      {"gun on the front", 0, 0, false, false, false},
      {"gun on the front, a little turned", 0, 20, false, false, false},
      {"gun on the side", 1, 90, false, false, true},
      {"gun on the back", 4, 180, false, false, true},
      {"gun on the open chest", 6, 0, true, false, true},
      {"missile on the front", 3, 0, false, true, true},
      {"gun on a heavy one's side", 2, 90, false, false, false},
      {"gun on a heavy one's back", 2, 180, false, false, true},
  };
  int kills = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& e = enemyAhead(c.robot, 25, 0, c.facing);
    Armour& armour = *e.getComponent<Armour>();
    armour.setOpen(c.chestOpen);
    seconds(0.3);  // the chest slides
    const int hits = armour.hits, sparks = count("Flare");
    const int pings = engine.transcript().count("audio", "ArmourPing"),
              ticks = engine.transcript().count("audio", "HitTick");
    if (c.missile) {
      launcher.BulletFireDown();
    } else {
      gun.BulletFireDown();
    }
    for (int f = 0; f < 40 && armour.hits == hits && e.activeSelf(); ++f) engine.runFrame();
    engine.runFrame();
    if (c.kills) ++kills;
    EXPECT_EQ(LevelManagers::Count, kills);
    EXPECT_EQ(e.activeSelf(), !c.kills);
    if (!c.kills) {
      EXPECT_EQ(armour.hits, hits + 1);
      EXPECT_GT(count("Flare"), sparks) << "it sparks";
      EXPECT_TRUE(e.getComponent<HitFlash>()->flashing()) << "and flashes white";
    }
    // Steel pings; a hit on the core ticks.
    EXPECT_EQ(engine.transcript().count("audio", "ArmourPing") - pings, c.kills ? 0 : 1);
    EXPECT_EQ(engine.transcript().count("audio", "HitTick") - ticks, c.kills ? 1 : 0);
    e.setPosition(e.position() + Vec3{0, 0, 300});  // out of the next one's way
    seconds(1.1);                                   // and its stagger over
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Fight, ArmourStaggersAtMostOnceASecond) {
  robotForm();
  FireButton& gun = *engine.find("robotUI")->getComponent<FireButton>();
  engine.extension<InputState>().setPointer(InputState::Pointer::Mouse);
  GameObject& e = enemyAhead(0, 20, 0, 0);
  Armour& armour = *e.getComponent<Armour>();
  const Vec3 before = e.position();
  for (int i = 0; i < 4; ++i) {
    gun.BulletFireDown();
    seconds(0.25);
  }
  EXPECT_EQ(armour.hits, 4);
  EXPECT_EQ(armour.staggers, 1);
  EXPECT_GT(distance(e.position(), before), 0.2f) << "knocked back";
  seconds(0.5);
  gun.BulletFireDown();
  seconds(0.3);
  EXPECT_EQ(armour.hits, 5);
  EXPECT_EQ(armour.staggers, 2) << "a second on";
}

TEST_F(Fight, ABlastShakesTheViewByItsDistanceAndTheShakeIsGoneWithinASecond) {
  robotForm();
  CameraShake& shake = engine.extension<CameraShake>();
  GameObject& road = *engine.find("City/Road");
  std::vector<float> felt;
  for (float metres : {6.0f, 15.0f, 40.0f}) {
    seconds(1.5);
    ASSERT_EQ(shake.trauma(), 0) << "settled";
    Vec3 at = aim->origin() + aim->direction() * metres;
    ObjRef missile = engine.spawn(Template{"Rocket"}, at);
    engine.deliverTrigger(*missile, TriggerPhase::Enter, Contact{road.ref(), {}, at});
    felt.push_back(shake.trauma());
    seconds(1);
    EXPECT_EQ(shake.trauma(), 0) << metres << " m: gone within a second";
  }
  EXPECT_GT(felt[0], felt[1]);
  EXPECT_GT(felt[1], 0);
  EXPECT_EQ(felt[2], 0) << "too far to feel";
}

TEST_F(Fight, AKillHoldsTheViewAndTheWreckForAMomentButNotTheClock) {
  robotForm();
  engine.extension<InputState>().setPointer(InputState::Pointer::Mouse);
  GameObject& e = enemyAhead(0, 12, 0, 180);
  CameraShake& shake = engine.extension<CameraShake>();
  engine.find("robotUI")->getComponent<FireButton>()->BulletFireDown();
  for (int f = 0; f < 30 && e.activeSelf(); ++f) engine.runFrame();
  ASSERT_FALSE(e.activeSelf());
  EXPECT_TRUE(shake.holding());
  const double game = engine.time();
  engine.runFrame();
  EXPECT_GT(engine.time(), game) << "the game's clock runs on";
  seconds(0.1);
  EXPECT_FALSE(shake.holding()) << "a moment only";
  EXPECT_EQ(engine.find("KillPopup")->getComponent<KillPopup>()->shown, 1) << "+1 by the counter";
  EXPECT_EQ(engine.transcript().count("audio", "KillSting"), 1) << "one sting a kill";
  const UiPlacement& popup = *engine.find("KillPopup")->getComponent<UiPlacement>();
  const UiPlacement& counter = *engine.find("Level-3Text")->getComponent<UiPlacement>();
  EXPECT_NEAR(popup.y, counter.y, 30) << "beside it, risen a little";
  EXPECT_EQ(engine.find("KillPopup")->getComponent<Text>()->text(), "+1");
  seconds(1);
  EXPECT_EQ(engine.find("KillPopup")->getComponent<Text>()->text(), "") << "gone, pill and all";
}

TEST_F(Fight, BetweenShotsARobotDucksRoundACornerAndStepsBackOutToShootAgain) {
  robotForm();
  GameObject& player = *engine.find("Robotplayer");
  PlayerHealth& health = *player.getComponent<PlayerHealth>();
  health.maxHealth = health.health = 1e6f;
  // The player on a street, the robot at the crossing ahead: the cross street's corners hide it.
  player.setPosition({120, 0.7f, 58});
  player.setRotation(Quat::lookRotation({0, 0, 1}));
  GameObject& e = *group()->child(0);
  e.setPosition({126, 0, 80});
  EnemyAI& ai = *e.getComponent<EnemyAI>();
  ai.strafeStep = 0;  // it stands where it shoots from
  ai.setEnabled(true);
  e.getComponent<NavMeshAgent>()->setEnabled(true);
  const Vec3 chest{0, 1.2f, 0};
  for (int f = 0; f < 60 * 8 && ai.attacks == 0; ++f) engine.runFrame();
  ASSERT_EQ(ai.attacks, 1);
  ASSERT_TRUE(ai.covering()) << "off to cover at once";
  bool hidden = false;
  Vec3 shotFrom;
  for (int f = 0; f < 60 * 9 && ai.attacks == 1; ++f) {
    shotFrom = e.position();
    engine.runFrame();
    hidden = hidden || !ai.inSight(player, player.position() + chest);
    EXPECT_FALSE(ai.windingUp() && !ai.inSight(player, player.position() + chest))
        << "it winds up only in sight";
  }
  EXPECT_TRUE(hidden) << "out of the player's sight for a while";
  EXPECT_EQ(ai.attacks, 2) << "and out again to shoot";
  EXPECT_GE(ai.coversTaken, 1);

  // The player gone while it ducks: out again, it finds nobody and goes looking.
  ASSERT_TRUE(ai.covering());
  player.setPosition({300, 0.7f, 300});  // far out of its sight
  seconds(8);
  EXPECT_FALSE(ai.covering());
  EXPECT_GT(distance(e.position(), shotFrom), 5) << "not waiting where it shot from";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Fight, MissionTenSpreadsItsRobotsOverTheCityKeepsItsShooterCapAndTheStreets) {
  start(10);
  engine.find("Objective/OK")->getComponent<Button>()->click();
  seconds(2.1);
  const MissionRow& row = missions(engine).row(10);
  std::set<std::pair<int, int>> blocks;
  int waiting = 0;
  for (ObjRef e : engine.find("L10_Enemy")->children()) {
    Vec3 at = e->position();
    EXPECT_GE(at.x, -8);
    EXPECT_LE(at.x, gameplay::kBlocks * gameplay::kBlock + 8) << "inside the city's edge";
    blocks.insert({static_cast<int>(std::floor(at.x / gameplay::kBlock)),
                   static_cast<int>(std::floor(at.z / gameplay::kBlock))});
    waiting += !e->activeSelf();
  }
  EXPECT_GE(blocks.size(), 4u);
  EXPECT_GT(waiting, 0) << "some come later, as a wave";

  engine.find("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
  seconds(2.2);
  PlayerHealth& health = *engine.find("Robotplayer")->getComponent<PlayerHealth>();
  health.maxHealth = health.health = 1e6f;  // it stands and takes it all
  engine.find("Robotplayer")
      ->setPosition(engine.find("L10_Enemy")->child(1)->position() + Vec3{0, 0.5f, -22});
  int most = 0, attacks = 0, inBuildings = 0;
  // Off both streets of its nearest crossing is inside a block, where the buildings stand.
  auto offStreet = [](float v) {
    return std::abs(v - std::round(v / gameplay::kBlock) * gameplay::kBlock) >
           (gameplay::kBlock - gameplay::kBuilding) / 2;
  };
  for (int f = 0; f < 60 * 40; ++f) {
    engine.runFrame();
    int winding = 0;
    for (ObjRef e : engine.find("L10_Enemy")->children()) {
      if (Ref<EnemyAI> ai = e->getComponent<EnemyAI>()) winding += e->activeInHierarchy() && ai->windingUp();
      inBuildings += e->activeInHierarchy() && offStreet(e->position().x) && offStreet(e->position().z);
    }
    most = std::max(most, winding);
  }
  EXPECT_EQ(inBuildings, 0) << "frames a robot stood in a building, ringing or knocked back";
  for (ObjRef e : engine.find("L10_Enemy")->children()) attacks += e->getComponent<EnemyAI>()->attacks;
  EXPECT_LE(most, row.maxShooters);
  EXPECT_GT(most, 1) << "more than one of them fought";
  EXPECT_GT(attacks, 5);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

}  // namespace
}  // namespace pm::test
