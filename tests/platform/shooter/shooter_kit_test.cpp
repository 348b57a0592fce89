/*
 * Checks weapons, damage, enemy behaviour, the health display, player movement and the car in
 * small scenes built in code. A test creates its objects, keeps plain pointers to the components
 * it watches, sets input or calls a component directly, then runs frames and reads the public
 * state. The scene's engine must outlive those pointers. Standoff sets up the enemy tests and
 * flatGround the ones that need something to stand on. Times are counted as 60 frames to the
 * second, so loop lengths and expected values belong together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/shooter/body_rig.h"
#include "platform/shooter/character_damage.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/fps_player.h"
#include "platform/shooter/health_hud.h"
#include "platform/shooter/player_health.h"
#include "platform/shooter/shooter_events.h"
#include "platform/shooter/weapons.h"
#include "platform/vehicle/car_controller.h"

namespace pm::test {
namespace {

using ::testing::HasSubstr;

// A square of ground `side` units wide whose top is at y = 0.
void flatGround(Engine& engine, float side) {
  GameObject& ground = engine.createObject("Ground");
  // The box is 1 high, so its centre has to lie half a unit down for the top to come out at 0.
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({side, 1, side});
}

TEST(ShooterKit, TheRequestDrawsTheNextWeaponOnce) {
  Engine engine;
  WeaponManager* list = nullptr;
  InputControl* input = nullptr;
  engine.build([&] {
    GameObject& robot = engine.createObject("Robot");
    input = &robot.addComponent<InputControl>();
    list = &robot.addComponent<WeaponManager>();
    for (const char* w : {"Rifle", "Launcher"})
      list->weapons.push_back(engine.createObject(w, robot.ref(), false).ref());
  });
  engine.runFrame();
  // `current` is an index into `weapons`; -1 stands for none drawn yet.
  EXPECT_EQ(list->current, -1);
  input->selectNextWeapon = true;
  engine.runFrame();
  EXPECT_FALSE(input->selectNextWeapon) << "served";
  EXPECT_TRUE(list->weapons[0]->activeSelf());
  // A frame without a new request: had the flag stayed set, this one would move on to index 1.
  engine.runFrame();
  EXPECT_EQ(list->current, 0) << "once per request";
  input->selectNextWeapon = true;
  engine.runFrame();
  EXPECT_FALSE(list->weapons[0]->activeSelf());
  EXPECT_TRUE(list->weapons[1]->activeSelf());
}

TEST(ShooterKit, HitscanShotsDamageTheCharacterTheyHitUntilItDies) {
  Engine engine;
  HitscanWeapon* gun = nullptr;
  CharacterDamage* enemy = nullptr;
  engine.build([&] {
    gun = &engine.createObject("Gun").addComponent<HitscanWeapon>();
    GameObject& e = engine.createObject("Enemy");
    e.setPosition({0, 0, 20});
    enemy = &e.addComponent<CharacterDamage>();
    // The collider sits on a child while CharacterDamage is on its parent, so a hit on the chest
    // has to find its way up to the character.
    engine.createObject("Chest", e.ref()).addComponent<BoxCollider>();
  });
  engine.runFrame();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(gun->Fire());
  EXPECT_FLOAT_EQ(enemy->hitPoints, 25);
  EXPECT_TRUE(enemy->gameObject().activeSelf());
  // The fourth hit takes the last 25 points. The death is checked with no frame in between, so it
  // has to happen inside Fire.
  gun->Fire();
  EXPECT_TRUE(enemy->dead);
  EXPECT_FALSE(enemy->gameObject().activeSelf());
  engine.runFrame();
  EXPECT_FALSE(gun->Fire()) << "nothing left to hit";
}

// The kit knows no mission: a death announces itself, once, while the character still stands;
// without a handler, or with one that fails, the kit's own death goes on.
TEST(ShooterKit, ADeathIsAnnouncedOnceAndTheKitsOwnDeathGoesOnRegardless) {
  struct Case {
    const char* name;
    bool connected, throws;
    int errors;
  };
  for (const Case& c : {Case{"no handler", false, false, 0}, Case{"handler", true, false, 0},
                        Case{"failing handler", true, true, 1}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.registerTemplate("Ragdoll", [](Engine& e) -> GameObject& { return e.createObject("Ragdoll"); });
    std::vector<bool> seen;  // whether the character was still active when the handler ran
    // Declared outside the `if` so that it is still there when the damage below raises the event,
    // and after `seen`, so that it is destroyed before the vector its handler writes to.
    Connection connection;
    if (c.connected) {
      connection =
          engine.extension<ShooterEvents>().killed.connect([&seen, throws = c.throws](CharacterDamage& dead) {
            seen.push_back(dead.gameObject().activeSelf());
            if (throws) throw SceneError("no mission to count for");
          });
    }
    CharacterDamage& enemy = engine.createObject("Enemy").addComponent<CharacterDamage>();
    enemy.Ragdoll = Template{"Ragdoll"};
    // Three chances to die: a blow of 150, a second blow on the dead character and a direct call
    // to Die. `seen` must still hold a single entry, and that entry is true because the handler
    // runs before the character is switched off.
    enemy.ApplyDamage(150);
    enemy.ApplyDamage(150);
    enemy.Die();
    EXPECT_EQ(seen, c.connected ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(engine.errors().sceneErrorCount(), c.errors);
    if (c.throws) {
      // The handler's SceneError does not reach this test; the engine records it under the object,
      // component and event it came from.
      EXPECT_THAT(engine.errors().lines().back(), HasSubstr("Enemy/CharacterDamage.killed"));
    }
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_TRUE(engine.find("Ragdoll")) << "the rag-doll takes the character's place";
  }
}

// An enemy at the origin and the kit's player with health, `distance` ahead of it along +z; an
// optional wall halfway between them. Shots without a template hit at once.
struct Standoff {
  Engine engine;
  EnemyAI* ai = nullptr;
  GameObject* robot = nullptr;
  PlayerHealth* health = nullptr;
  GameObject* car = nullptr;

  explicit Standoff(float distance, bool wall = false) {
    engine.registerTag("L1_Complete");  // the player's goal trigger, which it looks for in contacts
    engine.build([&] {
      car = &engine.createObject("Car");
      // The car carries the Player tag and stands where the enemy does, so an enemy that chose its
      // target by tag would go for the car and not for the robot.
      car->setTag("Player");
      robot = &engine.createObject("Robotplayer");
      robot->setPosition({0, 0, distance});
      robot->addComponent<FPSPlayer>();
      health = &robot->addComponent<PlayerHealth>();
      if (wall) {
        GameObject& w = engine.createObject("Building");
        // Centred at height 2 and 4 high, the wall reaches from y = 0 to y = 4. For a distance of
        // 12 it stands at z = 6.
        w.setPosition({0, 2, distance / 2});
        w.addComponent<BoxCollider>().setSize({6, 4, 1});
      }
      GameObject& npc = engine.createObject("RobotNPC");
      npc.addComponent<NavMeshAgent>();
      npc.addComponent<Animator>();
      ai = &npc.addComponent<EnemyAI>();
      // The test's own numbers, not the game's tuning.
      ai->chaseRange = 30;
      ai->shootRange = 18;
      ai->meleeRange = 2.5f;
      ai->grace = 1;
      ai->windUp = 0;  // the wind-up before each shot has its own test
      ai->cooldown = 2.5f;
      ai->ringNear = 0;  // it stands where it attacks from
      ai->strafeStep = 0;
    });
  }
  // Adding 0.5 rounds to the nearest frame, since the cast alone cuts off: should 1.2 * 60 come
  // out a hair below 72, it would otherwise lose a frame.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.runFrame();
  }
};

TEST(ShooterKit, EnemiesChaseIntoRangeAndAttackOnlyWhatTheySee) {
  struct Case {
    float distance;
    bool wall;
    EnemyAI::State state;
    float damage;  // after 1.2 s: the wind-up has passed once
  };
  // Built outside any engine, only to read the default damage values, which Standoff leaves as
  // they are.
  const EnemyAI damage;
  const Case cases[] = {
      {50, false, EnemyAI::State::Idle, 0},
      {25, false, EnemyAI::State::Chase, 0},  // beyond shooting range
      {12, false, EnemyAI::State::Attack, damage.shotDamage},
      {12, true, EnemyAI::State::Idle, 0},  // never through a building, nor after what it cannot see
      {2, false, EnemyAI::State::Attack, damage.meleeDamage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.wall ? " behind a wall" : ""));
    Standoff s(c.distance, c.wall);
    s.engine.runFrame();
    EXPECT_EQ(s.ai->state, c.state);
    // The agent may move only during a chase; both idling and attacking must hold it still.
    EXPECT_EQ(s.ai->getComponent<NavMeshAgent>()->isStopped, c.state != EnemyAI::State::Chase);
    EXPECT_FLOAT_EQ(s.health->health, 100) << "no attack before the wind-up";
    // 1.2 s lies past the grace of 1 s but well before the next attack at 3.5 s, so an enemy in
    // range has struck exactly once.
    s.seconds(1.2);  // a chase from 25 closes less than the 7 to shooting range
    EXPECT_FLOAT_EQ(s.health->health, 100 - c.damage);
  }
}

TEST(ShooterKit, AnEnemyAttacksOncePerCooldownTurnedToThePlayerAndNeverTheCar) {
  Standoff s(10);
  s.ai->attackSound = AudioClip::create("Blaster", 0.2);
  s.engine.build([&] { s.ai->gameObject().addComponent<AudioSource>(); });
  // Standoff put the player straight ahead along +z; moving it to +x makes the enemy turn a
  // quarter circle, which the check on forward().x relies on.
  s.robot->setPosition({10, 0, 0});  // to its right
  // Attacks fall at about 1, 3.5, 6 and 8.5 s, and the run ends at 8.6 s, so four fit. The extra
  // 0.1 s keeps the last one from depending on a single frame.
  s.seconds(1.0 + 2.5 * 3 + 0.1);    // the wind-up, then three cooldowns
  EXPECT_EQ(s.ai->attacks, 4);
  EXPECT_FLOAT_EQ(s.health->health, 100 - 4 * s.ai->shotDamage);
  EXPECT_EQ(s.ai->getComponent<AudioSource>()->played().size(), 4u) << "each attack is heard";
  EXPECT_NEAR(s.ai->gameObject().forward().x, 1, 1e-3) << "faces its target";
  EXPECT_TRUE(s.ai->getComponent<Animator>()->GetBool("Attack"));

  // In car form the robot is switched off: a car close by is neither chased into nor hurt.
  s.robot->setActive(false);
  // Two units is inside the melee range of 2.5, so a car taken for a target would be struck during
  // the next five seconds.
  s.car->setPosition({0, 0, 2});
  s.seconds(5);
  EXPECT_EQ(s.ai->state, EnemyAI::State::Idle);
  EXPECT_EQ(s.ai->attacks, 4);
  s.health->TakeDamage(10);
  EXPECT_FLOAT_EQ(s.health->health, 100 - 4 * s.ai->shotDamage) << "the car form cannot be hurt";
}

TEST(ShooterKit, AnEnemyThatLosesSightGoesWhereItSawThePlayerLastAndGivesUpThere) {
  Standoff s(25);
  // The agent halts up to 2 units short of its goal, so giving up must not wait for the exact
  // spot; the check for less than 3 units below leaves room for this.
  s.ai->getComponent<NavMeshAgent>()->stoppingDistance = 2;  // as the game's enemies walk
  // One frame in the open lets the enemy see the player at {0, 0, 25}, the point it has to
  // remember.
  s.engine.runFrame();
  ASSERT_EQ(s.ai->state, EnemyAI::State::Chase);
  // The player slips behind a building, off to the side.
  s.engine.build([&] {
    GameObject& w = s.engine.createObject("Building");
    // The wall covers x from 9 to 11 and z from 5 to 45. It cuts the line to the player's new
    // place at {20, 0, 25} both from the origin, where that line crosses x = 10 at z = 12.5, and
    // from the remembered spot, yet leaves the way along x = 0 free.
    w.setPosition({10, 2, 25});
    w.addComponent<BoxCollider>().setSize({2, 4, 40});
  });
  s.robot->setPosition({20, 0, 25});
  s.seconds(2);
  EXPECT_EQ(s.ai->state, EnemyAI::State::Chase) << "still after it";
  EXPECT_LT(std::abs(s.ai->getComponent<NavMeshAgent>()->destination().x), 1e-3) << "to where it was";
  s.seconds(8);
  EXPECT_EQ(s.ai->state, EnemyAI::State::Idle);
  EXPECT_LT(distance(s.ai->gameObject().position(), {0, 0, 25}), 3) << "given up where it saw it last";
  EXPECT_EQ(s.ai->attacks, 0);
}

TEST(ShooterKit, VisibleShotsHurtThePlayerTheyReachAndStopAtWalls) {
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "behind a wall" : "in the open");
    Standoff s(12);
    s.engine.registerTemplate("Shot", [](Engine& e) -> GameObject& {
      GameObject& shot = e.createObject("Shot");
      Rigidbody& rb = shot.addComponent<Rigidbody>();
      rb.setUseGravity(false);
      SphereCollider& sphere = shot.addComponent<SphereCollider>();
      sphere.setRadius(0.2f);
      sphere.setTrigger(true);
      shot.addComponent<EnemyShot>();
      return shot;
    });
    s.ai->Shot = Template{"Shot"};
    s.engine.build([&] {
      // Standoff adds no collider to the robot, and a trigger shot needs one to touch. The capsule
      // spans y from 0 to 2.2.
      CapsuleCollider& capsule = s.robot->addComponent<CapsuleCollider>();
      capsule.setHeight(2.2f);
      capsule.setCenter({0, 1.1f, 0});
    });
    // The first attack comes at 1 s, so the shot has been in flight for only a few frames and has
    // reached neither the player nor the place of the later wall, whose near face is at z = 5.5.
    s.seconds(1.05);
    ASSERT_EQ(s.ai->attacks, 1);
    // The reference is kept because it turns false once its object is destroyed, which is how the
    // check further down sees that the shot is gone.
    ObjRef shot = s.engine.find("Shot");
    ASSERT_TRUE(shot) << "a shot one can see";
    EXPECT_FLOAT_EQ(s.health->health, 100) << "not yet there";
    if (wall) {
      // Put up after the shot left: it flies into the wall, not through it.
      s.engine.build([&] {
        GameObject& w = s.engine.createObject("Building");
        w.setPosition({0, 2, 6});
        w.addComponent<BoxCollider>().setSize({6, 4, 1});
      });
    }
    // Long enough for the flight, but shorter than the cooldown of 2.5 s, so no second shot can
    // blur the damage.
    s.seconds(0.5);
    EXPECT_FALSE(shot) << "gone on touching";
    EXPECT_EQ(s.engine.errors().sceneErrorCount(), 0);
    EXPECT_FLOAT_EQ(s.health->health, wall ? 100 : 100 - s.ai->shotDamage);
  }
}

TEST(ShooterKit, PlayerHealthRunsItsZeroHookOncePerFallAndTheHudShowsEveryHit) {
  Engine engine;
  PlayerHealth* health = nullptr;
  HealthBar* bar = nullptr;
  DamageFlash* flash = nullptr;
  engine.build([&] {
    health = &engine.createObject("Robotplayer").addComponent<PlayerHealth>();
    GameObject& hud = engine.createObject("HUD");
    bar = &hud.addComponent<HealthBar>();
    hud.addComponent<Image>();
    bar->health = health->self<PlayerHealth>();
    flash = &hud.addComponent<DamageFlash>();
    flash->health = bar->health;
    flash->sound = AudioClip::create("Hit", 0.2);
    // The bar's own Image also serves as the flash's edge, so both components work on one picture:
    // the bar through its fill, the flash through its alpha.
    flash->edges.push_back(hud.getComponent<Image>());
    flash->speaker = hud.addComponent<AudioSource>().self<AudioSource>();
  });
  int zero = 0;
  Connection atZero = engine.extension<ShooterEvents>().healthZero.connect([&](PlayerHealth& h) {
    EXPECT_EQ(&h, health);
    ++zero;
  });
  engine.runFrame();
  // Zero, negative, NaN and infinite amounts must all be ignored. A NaN let through would spoil
  // the health for good, as arithmetic with it gives NaN again.
  for (float bad : {0.0f, -5.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
    health->TakeDamage(bad);
  engine.runFrame();
  EXPECT_EQ(flash->alpha(), 0) << "not a hit";
  health->TakeDamage(60);
  // Health changes at once, but the display picks it up in a frame. 60 off 100 leaves a fill of
  // 0.4.
  engine.runFrame();
  EXPECT_FLOAT_EQ(bar->getComponent<Image>()->fillAmount(), 0.4f);
  EXPECT_GT(flash->alpha(), 0);
  EXPECT_EQ(bar->getComponent<AudioSource>()->played(), std::vector<std::string>{"Hit"});
  for (int i = 0; i < 40; ++i) engine.runFrame();
  EXPECT_EQ(flash->alpha(), 0) << "faded";
  health->TakeDamage(60);  // only the 40 left count
  health->TakeDamage(5);   // already down
  engine.runFrame();
  EXPECT_EQ(zero, 1);
  // Both calls came before one frame and the second took nothing off, so they add a single sound
  // to the earlier one.
  EXPECT_EQ(bar->getComponent<AudioSource>()->played().size(), 2u);
  EXPECT_FLOAT_EQ(health->fraction(), 0);
  health->Restore();
  engine.runFrame();
  EXPECT_FLOAT_EQ(bar->getComponent<Image>()->fillAmount(), 1);
  EXPECT_EQ(bar->getComponent<AudioSource>()->played().size(), 2u) << "a revive is no hit";
  // No frame is needed here: the event is raised inside TakeDamage, and Restore has made it ready
  // to be raised again.
  health->TakeDamage(100);
  EXPECT_EQ(zero, 2) << "each fall to zero after a revive fails again";
}

TEST(ShooterKit, TheBodyTakesThePlayersPoseAndSwingsItsLegsOnlyWhileWalking) {
  Engine engine;
  GameObject* player = nullptr;
  BodyRig* rig = nullptr;
  GameObject* leg = nullptr;
  engine.build([&] {
    flatGround(engine, 200);
    GameObject& root = engine.createObject("WalkingRobot");
    GameObject& body = engine.createObject("Robot1", root.ref());
    rig = &body.addComponent<BodyRig>();
    leg = &engine.createObject("LegL", body.ref());
    // The hip is at {-0.3, 1.2, 0} and the leg's centre hangs 0.6 below it, the radius that the
    // last check measures.
    rig->limbs.push_back({leg->ref(), {-0.3f, 1.2f, 0}, {0, -0.6f, 0}, 0, 30});
    player = &engine.createObject("Robotplayer", root.ref());
    player->setPosition({0, 0.05f, 0});
    Rigidbody& rb = player->addComponent<Rigidbody>();
    rb.setFreezeRotation(true, true, true);
    CapsuleCollider& capsule = player->addComponent<CapsuleCollider>();
    capsule.setHeight(2.2f);
    capsule.setCenter({0, 1.1f, 0});
    player->addComponent<FPSPlayer>();
    rig->player = player->ref();
  });
  InputState& input = engine.extension<InputState>();
  for (int i = 0; i < 30; ++i) engine.runFrame();
  EXPECT_LT(std::abs(leg->localPosition().z), 0.01f) << "standing still";
  // An axis keeps its value until it is set again, so the player walks and turns through all 90
  // frames.
  input.setAxis("Vertical", 1);
  input.setAxis("MouseX", 0.5f);
  float widest = 0;
  for (int i = 0; i < 90; ++i) {
    engine.runFrame();
    // Checked after each frame, so the body must take the pose the player has at the end of the
    // frame; lagging one frame behind would exceed this limit while walking.
    EXPECT_LT(distance(rig->gameObject().position(), player->position()), 1e-4f);
    // A swinging leg passes through its rest position, so the last frame alone could show hardly
    // any swing; the largest one over the walk is kept.
    widest = std::max(widest, std::abs(leg->localPosition().z));
  }
  EXPECT_GT(distance(player->position(), Vec3{}), 5) << "walked";
  EXPECT_LT(distance(rig->gameObject().forward(), player->forward()), 1e-4f) << "turned with it";
  // The directions are unit vectors, so 0.5 between their tips means a turn of about 29 degrees.
  // It shows that the player did turn, without which the check before would prove nothing.
  EXPECT_GT(distance(player->forward(), Vec3::forward()), 0.5f);
  // At a radius of 0.6, moving 0.2 to the front or back takes a swing of about 19.5 degrees.
  EXPECT_GT(widest, 0.2f) << "the leg swung about the hip";
  EXPECT_NEAR(distance(leg->localPosition(), Vec3{-0.3f, 1.2f, 0}), 0.6f, 1e-4f) << "and stayed on it";
}

TEST(ShooterKit, ThePlayerJumpsFromStandingAndNotAgainInTheAir) {
  Engine engine;
  GameObject* player = nullptr;
  engine.build([&] {
    flatGround(engine, 100);
    player = &engine.createObject("Robotplayer");
    player->setPosition({0, 0.05f, 0});
    Rigidbody& rb = player->addComponent<Rigidbody>();
    rb.setMass(80);
    rb.setFreezeRotation(true, true, true);
    CapsuleCollider& capsule = player->addComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(2.2f);
    capsule.setCenter({0, 1.1f, 0});
    player->addComponent<FPSPlayer>();
  });
  // The player starts 0.05 above the ground; a second lets it settle, so the jump is measured from
  // where it really stands.
  for (int i = 0; i < 60; ++i) engine.runFrame();
  const float standing = player->position().y;
  InputState& input = engine.extension<InputState>();
  input.setHeld("Jump", true);  // held all the way up and down
  float top = standing;
  // 45 frames are 0.75 s. At 5 units per second the top comes after about 0.51 s and the landing
  // after about 1.02 s, so the peak is inside the loop and the landing is not.
  for (int i = 0; i < 45; ++i) {
    engine.runFrame();
    top = std::max(top, player->position().y);
  }
  // 5 units per second against gravity rises about 1.27; a second push in the air would double it.
  EXPECT_GT(top - standing, 1.0f);
  EXPECT_LT(top - standing, 1.5f);
  // Let go while still in the air; held through the landing, the button could set off another jump
  // and spoil the last check.
  input.setHeld("Jump", false);
  for (int i = 0; i < 120; ++i) engine.runFrame();
  EXPECT_NEAR(player->position().y, standing, 0.05f) << "lands and stays down without the button";
}

TEST(VehiclePackage, ThrottleDrivesTheCarAndTheBrakeStopsItThenBacksItUp) {
  Engine engine;
  CarController* car = nullptr;
  engine.build([&] {
    flatGround(engine, 400);
    GameObject& body = engine.createObject("Car");
    body.setPosition({0, 1, 0});
    body.addComponent<Rigidbody>().setMass(1200);
    body.addComponent<BoxCollider>().setSize({1.8f, 0.8f, 4});
    car = &body.addComponent<CarController>();
    // The order is front left, front right, rear left, rear right, with +z ahead and +x to the
    // right; the loop fills car->wheels by the same index.
    const Vec3 corners[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = engine.createObject("Wheel" + std::to_string(i), body.ref());
      w.setLocalPosition(corners[i]);
      car->wheels[static_cast<size_t>(i)] = w.addComponent<WheelCollider>().self<WheelCollider>();
    }
  });
  InputState& input = engine.extension<InputState>();
  input.setAxis("Vertical", 1);
  // Gives the car at most 300 frames, 5 s, to pass 30 km/h and leaves the loop as soon as it does.
  for (int i = 0; i < 300 && car->speedKmh() < 30; ++i) engine.runFrame();
  EXPECT_GT(car->speedKmh(), 30);
  input.setAxis("Vertical", 0);
  input.setHeld("Brake", true);
  float slowest = car->speedKmh();
  for (int i = 0; i < 300; ++i) {
    engine.runFrame();
    // Speed is negative when backing up, so the absolute value is taken; otherwise reversing at -5
    // would pass for having stopped.
    slowest = std::min(slowest, std::abs(car->speedKmh()));
  }
  EXPECT_LT(slowest, 1) << "it stops";
  // Read at the end of the same 300 frames, which must therefore be enough both to stop and to
  // gather speed backwards.
  EXPECT_LT(car->speedKmh(), -5) << "and, the brake still held, reverses";
}

}  // namespace
}  // namespace pm::test
