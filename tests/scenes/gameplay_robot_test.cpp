// The robot form as a player plays it in the mission scene: its body walks with it, enemies fight
// back and can fail the mission, a revive heals, and nothing leaves the city.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "avatar/fire_button.h"
#include "avatar/missile.h"
#include "avatar/robot_convert.h"
#include "avatar/weapon_rows.h"
#include "mission/level_managers.h"
#include "mission/mission_catalogue.h"
#include "mission/timer.h"
#include "platform/audio/audio_source.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/armour.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/health_hud.h"
#include "platform/shooter/player_health.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

class RobotForm : public ::testing::Test {
 protected:
  RobotForm() {
    resetGameClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameContent(engine);
    registerGameplayScene(engine);
  }
  ~RobotForm() override { resetGameClassState(); }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
  ObjRef named(const std::string& path) { return engine.find(path); }

  // Mission `n` from its objective to the robot form standing at the start, enemies out.
  void startInRobotForm(int n) {
    if (n > 0) engine.settings().setInt("LevelNo", n);
    engine.loadSceneNow(0);
    engine.runFrame();
    if (n > 0) {
      named("Objective/OK")->getComponent<Button>()->click();
      seconds(2.1);  // the enemy group comes out
    }
    named("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
    seconds(2.1);
    ASSERT_TRUE(named("Robotplayer"));
  }
  float healthFill() { return engine.find("robotUI/Health")->getComponent<Image>()->fillAmount(); }
  std::vector<ObjRef> activeEnemies(int n) {
    std::vector<ObjRef> out;
    for (const ObjRef& e : named(MissionCatalogue::enemyGroupName(n))->children())
      if (e->activeSelf()) out.push_back(e);
    return out;
  }

  Engine engine;
};

TEST_F(RobotForm, TheBodyWalksTurnsAndJumpsWithThePlayer) {
  startInRobotForm(0);
  GameObject& player = *named("Robotplayer");
  GameObject& body = *named("WalkingRobot/Robot1");
  EXPECT_EQ(named("WalkingRobot")->child(1).get(), &player) << "the player is still child 1";
  Vec3 from = player.position();
  InputState& in = engine.extension<InputState>();
  in.setAxis("Vertical", 1);
  in.setAxis("MouseX", 0.5f);
  seconds(2);
  in.setAxis("Vertical", 0);
  in.setAxis("MouseX", 0);
  EXPECT_GT(distance(player.position(), from), 8) << "walked";
  EXPECT_LT(distance(body.position(), player.position()), 1);
  EXPECT_LT(distance(body.forward(), player.forward()), 1e-3f);
  // The scenario command `place` moves the player alone; the body follows in the next frame.
  player.setPosition(from + Vec3{5, 0, 5});
  engine.runFrame();
  EXPECT_LT(distance(body.position(), player.position()), 1);

  // The HUD's jump button, held as a finger holds it.
  seconds(0.5);
  const float standing = player.position().y;
  Button& jump = *named("robotUI/Jump")->getComponent<Button>();
  jump.pressDown();
  float top = standing;
  for (int i = 0; i < 30; ++i) {
    engine.runFrame();
    top = std::max(top, player.position().y);
  }
  jump.release();
  EXPECT_GT(top - standing, 1.0f);
  EXPECT_LT(distance(body.position(), player.position()), 1) << "the body jumps along";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(RobotForm, AnEnemyBesideTheRobotWearsItsHealthDownAndFailsTheMissionUntilARevive) {
  startInRobotForm(2);
  GameObject& player = *named("Robotplayer");
  std::vector<ObjRef> enemies = activeEnemies(2);
  ASSERT_EQ(enemies.size(), 2u);
  enemies[0]->setPosition(player.position() + Vec3{0, 0, 2});
  enemies[1]->setActive(false);
  EXPECT_FLOAT_EQ(healthFill(), 1);
  for (int i = 0; i < 60 * 3 && healthFill() == 1; ++i) engine.runFrame();
  EXPECT_LT(healthFill(), 1) << "struck";
  EXPECT_GT(named("robotUI/HitFlash")->getComponent<DamageFlash>()->alpha(), 0) << "the edge flashes red";
  const auto& clips = player.getComponent<AudioSource>()->played();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "PlayerHit"), 1) << "and the robot sounds struck";
  seconds(1);
  EXPECT_EQ(named("robotUI/HitFlash")->getComponent<DamageFlash>()->alpha(), 0) << "the flash fades";

  for (int i = 0; i < 60 * 60 && !named("Levelfield"); ++i) engine.runFrame();
  ASSERT_TRUE(named("Levelfield")) << "the failed panel opens";
  EXPECT_EQ(engine.timeScale(), 0) << "as on time-up, time stands still at once";
  EXPECT_FALSE(named("Mission2/Countdown")->getComponent<Timer>()->enabled());
  engine.runFrame();
  EXPECT_EQ(healthFill(), 0);
  EXPECT_EQ(engine.timeScale(), 0);

  LevelManagers::ls->AfterTimerWatchVideo();
  engine.runFrame();
  EXPECT_FLOAT_EQ(healthFill(), 1) << "the revive heals";
  EXPECT_FALSE(named("Levelfield"));
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
}

// Each weapon row is a button on the robot's HUD that fires the row's projectile from its firing
// point, and models on the robot that wear the stored skin.
TEST_F(RobotForm, EveryWeaponRowIsOnTheHudFiresItsProjectileAndWearsTheSkin) {
  engine.settings().setInt("Color", 2);
  startInRobotForm(0);
  seconds(3.1);  // the weapon is drawn 5 s after the switch
  auto spawned = [&](const char* name) {
    std::vector<ObjRef> out;
    for (const ObjRef& g : engine.allObjects())
      if (g->name() == name) out.push_back(g);
    return out;
  };
  for (const WeaponRow& w : weaponRows()) {
    SCOPED_TRACE(w.button.name);
    ObjRef button = named(std::string("robotUI/") + w.button.name);
    ASSERT_TRUE(button);
    ASSERT_TRUE(named(std::string("Eye/") + w.mount + "/Fireside"));
    const Vec3 muzzle = named(std::string("Eye/") + w.mount + "/Fireside")->position();
    const size_t before = spawned(w.projectile).size();
    ASSERT_TRUE(button->getComponent<Button>()->click());
    std::vector<ObjRef> shots = spawned(w.projectile);
    ASSERT_EQ(shots.size(), before + 1);
    EXPECT_LT(distance(shots.back()->position(), muzzle), 0.01f) << "leaves from the row's firing point";
    for (const WeaponModel& m : w.models) {
      ObjRef model = named(std::string("Eye/") + m.name);
      ASSERT_TRUE(model) << m.name;
      EXPECT_EQ(model->tag(), m.skinTag);
      EXPECT_EQ(model->child(0)->getComponent<Renderer>()->material().mainTexture->name,
                std::string(m.name) + "_Skin2");
    }
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(RobotForm, TheCarCannotBeHurt) {
  engine.settings().setInt("LevelNo", 2);
  engine.loadSceneNow(0);
  engine.runFrame();
  named("Objective/OK")->getComponent<Button>()->click();
  seconds(2.1);
  GameObject& car = *named("Car");
  for (const ObjRef& e : activeEnemies(2)) e->setPosition(car.position() + Vec3{3, -1.2f, 0});
  seconds(10);
  EXPECT_FALSE(engine.find("Levelfield"));
  for (const ObjRef& e : activeEnemies(2)) EXPECT_EQ(e->getComponent<EnemyAI>()->attacks, 0);
}

// A player who fights, about as well as a person: takes the nearest enemy it can see (else the
// nearest one, walking the streets to it), turns the crosshair onto it at the mouse's top rate,
// closes in while it is far, and once the aim has been steady for a moment fires every 0.8 s, a
// few degrees off either way (some shots miss): the gun when the enemy's chest is open for its
// wind-up or its front is turned away, else a missile through its armour. While any enemy winds
// up it steps to the side, changing sides every second or so, as a player dodges; walking into
// something, it backs off to the side. It plays odd
// missions with a mouse and even ones by touch, with the aim assist.
struct Fighter {
  double reaction = 0.8;  // seconds of steady aim before the first shot at a target
  double interval = 0.8;  // between shots
  float spread = 5;       // degrees of aim error, varying from shot to shot
};

// Whether the gun can reach that enemy's core from where the player stands.
bool coreOpen(const GameObject& enemy, const GameObject& player) {
  Ref<Armour> armour = enemy.getComponent<Armour>();
  if (!armour || armour->isOpen()) return true;
  Vec3 to = player.position() - enemy.position();
  to.y = 0;
  return dot(to.normalized(), enemy.forward()) < 0.3f;
}

// The yaw in degrees from the crosshair's ray to that point, positive to the left.
float yawTo(const Aim& aim, Vec3 at) {
  Vec3 f = aim.direction(), to = at - aim.origin();
  return std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z) * 180 / std::numbers::pi_v<float>;
}

TEST_F(RobotForm, EveryMissionIsWonOnTheFirstTryByAPlayerWhoFights) {
  for (int n = 2; n <= 10; ++n) {
    SCOPED_TRACE(testing::Message() << "mission " << n);
    resetGameClassState();
    startInRobotForm(n);
    seconds(3);  // the weapon is drawn 5 s after the switch
    const Fighter me;
    InputState& in = engine.extension<InputState>();
    // Odd missions by mouse, even ones by touch (with the aim assist).
    in.setPointer(n % 2 ? InputState::Pointer::Mouse : InputState::Pointer::Touch);
    GameObject& player = *named("Robotplayer");
    const Aim& aim = *player.getComponent<Aim>();
    FireButton& gun = *named("robotUI")->getComponent<FireButton>();
    Missile& launcher = *named("robotUI")->getComponent<Missile>();
    PlayerHealth& health = *player.getComponent<PlayerHealth>();
    float lowest = health.health;
    double lastShot = -1, aimedSince = -1;
    unsigned noise = 12345;
    float offset = 0, dodge = 1;
    double dodgeUntil = 0, stepUntil = 0, unstickUntil = 0, checkedAt = engine.time();
    Vec3 checkedFrom = player.position();
    const double began = engine.time();
    const Clock limit = missions(engine).row(n).timeLimit;
    const double allowed = limit.minutes * 60 + limit.seconds;
    // Mission 10's first win shows the campaign's ending in place of the complete panel.
    auto won = [&] { return named("LevelCompleteDialouge") || named("CampaignComplete"); };
    // Played until it is won or failed: by the countdown, or by the robot going down.
    for (int frame = 0; frame < 60 * (allowed + 10) && !won() && !named("Levelfield"); ++frame) {
      ObjRef target;
      bool targetSeen = false;
      for (const ObjRef& e : activeEnemies(n)) {
        const bool seen = e->getComponent<EnemyAI>()->inSight(player, player.position() + Vec3{0, 1.2f, 0});
        if (!target || (seen && !targetSeen) ||
            (seen == targetSeen &&
             distance(e->position(), player.position()) < distance(target->position(), player.position()))) {
          target = e;
          targetSeen = seen;
        }
      }
      in.setAxis("MouseX", 0);
      in.setAxis("Vertical", 0);
      bool warned = false;
      for (const ObjRef& e : activeEnemies(n)) warned = warned || e->getComponent<EnemyAI>()->windingUp();
      // Still stepping aside while the shot that ends a wind-up is on its way.
      if (warned) stepUntil = engine.time() + 1.0;
      if (warned && engine.time() >= dodgeUntil) {
        dodge = -dodge;
        dodgeUntil = engine.time() + 1.1;
      }
      in.setAxis("Horizontal", engine.time() < stepUntil ? dodge : 0.0f);
      if (target) {
        // Out of sight it walks the streets towards it, the way the enemies come.
        EnemyAI& ai = *target->getComponent<EnemyAI>();
        const Vec3 core = target->position() + Vec3{0, 1.6f, 0};
        const Vec3 goal =
            targetSeen || !ai.route ? target->position() : ai.route(player.position(), target->position());
        float angle = (targetSeen ? yawTo(aim, core) : yawTo(aim, goal + Vec3{0, 1.6f, 0})) + offset;
        // Positive MouseX turns right (clockwise seen from above), a negative angle here.
        in.setAxis("MouseX", std::clamp(-angle / 10, -1.0f, 1.0f));
        const bool walking = !targetSeen || distance(target->position(), player.position()) > 20;
        in.setAxis("Vertical", walking ? 1.0f : 0.0f);
        // Walking into something (a lamp post, a car): it backs off to the side for a moment.
        if (engine.time() - checkedAt >= 0.5) {
          if (walking && distance(player.position(), checkedFrom) < 0.5f) unstickUntil = engine.time() + 0.8;
          checkedAt = engine.time();
          checkedFrom = player.position();
        }
        if (engine.time() < unstickUntil) {
          in.setAxis("Vertical", -0.5f);
          in.setAxis("Horizontal", dodge);
        }
        // On the point it means to aim at, or held on the target by the touch assist: the
        // crosshair shows red and it fires.
        bool aimed = targetSeen && (std::abs(angle) < 2 || aim.point().target == target);
        if (!aimed) aimedSince = -1;
        if (aimed && aimedSince < 0) aimedSince = engine.time();
        if (aimed && engine.time() - aimedSince >= me.reaction && engine.time() - lastShot >= me.interval) {
          if (coreOpen(*target, player)) {
            gun.BulletFireDown();
          } else {
            launcher.BulletFireDown();
          }
          lastShot = engine.time();
          noise = noise * 1103515245u + 12345u;
          offset = (static_cast<float>((noise >> 16) % 2001) / 1000.0f - 1.0f) * me.spread;
        }
      }
      engine.runFrame();
      lowest = std::min(lowest, health.health);
    }
    in.setAxis("MouseX", 0);
    in.setAxis("Vertical", 0);
    in.setAxis("Horizontal", 0);
    EXPECT_TRUE(won()) << LevelManagers::Count << " of " << n << " down";
    EXPECT_FALSE(named("Levelfield"));
    EXPECT_GT(lowest, 0);
    EXPECT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
    int attacks = 0, covers = 0;
    for (const ObjRef& e : named(MissionCatalogue::enemyGroupName(n))->children()) {
      attacks += e->getComponent<EnemyAI>()->attacks;
      covers += e->getComponent<EnemyAI>()->coversTaken;
    }
    std::cout << "mission " << n << ": " << LevelManagers::Count << " of " << n << " down in "
              << engine.time() - began << " s of " << allowed << ", lowest health " << lowest << ", "
              << attacks << " attacks, " << covers << " times in cover\n";
  }
}

TEST_F(RobotForm, TheCityHasAnEdgeAndANetBelowIt) {
  engine.loadSceneNow(0);
  engine.runFrame();
  GameObject& car = *named("Car");
  // Along the road by the east edge, flat out at the wall.
  car.setPosition({280, 1.2f, 160});
  car.setRotation(Quat::lookRotation({1, 0, 0}));
  InputState& in = engine.extension<InputState>();
  in.setAxis("Vertical", 1);
  float farthest = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    engine.runFrame();
    farthest = std::max(farthest, car.position().x);
  }
  in.setAxis("Vertical", 0);
  EXPECT_GT(farthest, 300) << "it got there";
  EXPECT_LT(farthest, 330) << "and no farther";
  EXPECT_GT(car.position().y, 0);

  // Anything below the street: the car back on the nearest road, standing, the rest removed.
  car.setPosition({100, -50, 95});
  ObjRef debris = engine.spawn(engine.loadResource("EnemyRagdoll"), {60, -40, 60});
  debris->addComponent<Rigidbody>();
  seconds(0.3);
  EXPECT_LT(distance(car.position(), {100, 1.5f, 80}), 1.0f);
  EXPECT_FALSE(debris);
  seconds(2);
  EXPECT_GT(car.position().y, 0) << "stays up";

  // The robot walks and jumps at the western wall, and stays in.
  named("RobotConvert")->getComponent<RobotConvert>()->SwitchForm();
  seconds(2.1);
  GameObject& robot = *named("Robotplayer");
  robot.setPosition({5, 0.2f, 120});
  robot.setRotation(Quat::lookRotation({-1, 0, 0}));
  in.setAxis("Vertical", 1);
  in.setHeld("Jump", true);
  float least = 5;
  for (int i = 0; i < 60 * 4; ++i) {
    engine.runFrame();
    least = std::min(least, robot.position().x);
  }
  in.setAxis("Vertical", 0);
  in.setHeld("Jump", false);
  EXPECT_LT(least, -8) << "it got there";
  EXPECT_GT(least, -10.5f) << "and no farther";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0) << engine.errors().lines().front();
}

}  // namespace
}  // namespace pm::test
