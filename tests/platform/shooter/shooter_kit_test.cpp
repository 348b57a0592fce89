#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/shooter/character_damage.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/fps_player.h"
#include "platform/shooter/weapons.h"
#include "platform/vehicle/car_controller.h"

namespace pm::test {
namespace {

// A square of ground `side` units wide whose top is at y = 0.
void flatGround(Engine& engine, float side) {
  GameObject& ground = engine.createObject("Ground");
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
    for (const char* w : {"Rifle", "Launcher"}) list->weapons.push_back(engine.createObject(w, robot.ref(), false).ref());
  });
  engine.runFrame();
  EXPECT_EQ(list->current, -1);
  input->selectNextWeapon = true;
  engine.runFrame();
  EXPECT_FALSE(input->selectNextWeapon) << "served";
  EXPECT_TRUE(list->weapons[0]->activeSelf());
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
    engine.createObject("Chest", e.ref()).addComponent<BoxCollider>();
  });
  engine.runFrame();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(gun->Fire());
  EXPECT_FLOAT_EQ(enemy->hitPoints, 25);
  EXPECT_TRUE(enemy->gameObject().activeSelf());
  gun->Fire();
  EXPECT_TRUE(enemy->dead);
  EXPECT_FALSE(enemy->gameObject().activeSelf());
  engine.runFrame();
  EXPECT_FALSE(gun->Fire()) << "nothing left to hit";
}

// The kit knows no mission: a death runs whatever the game put in the hook slot, once, while the
// character still stands; without a hook, or with one that fails, the kit's own death goes on.
TEST(ShooterKit, ADeathRunsTheGamesKillHookOnceAndTheKitsOwnDeathRegardless) {
  struct Slot {
    std::function<void(CharacterDamage&)> saved = CharacterDamage::onKill;
    ~Slot() { CharacterDamage::onKill = saved; }
  } slot;
  struct Case {
    const char* name;
    bool hooked, throws;
    int errors;
  };
  for (const Case& c : {Case{"no hook", false, false, 0}, Case{"hook", true, false, 0}, Case{"failing hook", true, true, 1}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.registerTemplate("Ragdoll", [](Engine& e) -> GameObject& { return e.createObject("Ragdoll"); });
    std::vector<bool> seen;  // whether the character was still active when the hook ran
    CharacterDamage::onKill = nullptr;
    if (c.hooked) {
      CharacterDamage::onKill = [&seen, throws = c.throws](CharacterDamage& dead) {
        seen.push_back(dead.gameObject().activeSelf());
        if (throws) throw SceneError("no mission to count for");
      };
    }
    CharacterDamage& enemy = engine.createObject("Enemy").addComponent<CharacterDamage>();
    enemy.Ragdoll = Template{"Ragdoll"};
    enemy.ApplyDamage(150);
    enemy.ApplyDamage(150);
    enemy.Die();
    EXPECT_EQ(seen, c.hooked ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(engine.errors().sceneErrorCount(), c.errors);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_TRUE(engine.find("Ragdoll")) << "the rag-doll takes the character's place";
  }
}

TEST(ShooterKit, EnemiesIdleChaseAndAttackTheRobotByDistanceAndLeaveTheCarAlone) {
  Engine engine;
  EnemyAI* ai = nullptr;
  GameObject* robot = nullptr;
  GameObject* car = nullptr;
  engine.build([&] {
    car = &engine.createObject("Car");
    car->setTag("Player");
    robot = &engine.createObject("Robotplayer");
    robot->addComponent<FPSPlayer>();
    robot->addComponent<CharacterDamage>();
    GameObject& npc = engine.createObject("RobotNPC");
    npc.addComponent<NavMeshAgent>();
    npc.addComponent<Animator>();
    ai = &npc.addComponent<EnemyAI>();
  });
  struct Case {
    float distance;
    EnemyAI::State state;
  };
  for (Case c : {Case{50, EnemyAI::State::Idle}, Case{20, EnemyAI::State::Chase}, Case{2, EnemyAI::State::Attack}}) {
    robot->setPosition({0, 0, c.distance});
    engine.runFrame();
    EXPECT_EQ(ai->state, c.state) << c.distance;
  }
  EXPECT_LT(robot->getComponent<CharacterDamage>()->hitPoints, 100) << "the attack hurt";
  EXPECT_TRUE(ai->getComponent<Animator>()->GetBool("Attack"));

  // In car form the robot is switched off: a car close by is not chased into.
  robot->setActive(false);
  car->setPosition({0, 0, 10});
  engine.runFrame();
  EXPECT_EQ(ai->state, EnemyAI::State::Idle);
  EXPECT_TRUE(ai->getComponent<NavMeshAgent>()->isStopped);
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
  for (int i = 0; i < 60; ++i) engine.runFrame();
  const float standing = player->position().y;
  InputState& input = engine.extension<InputState>();
  input.setHeld("Jump", true);  // held all the way up and down
  float top = standing;
  for (int i = 0; i < 45; ++i) {
    engine.runFrame();
    top = std::max(top, player->position().y);
  }
  // 5 units per second against gravity rises about 1.27; a second push in the air would double it.
  EXPECT_GT(top - standing, 1.0f);
  EXPECT_LT(top - standing, 1.5f);
  input.setHeld("Jump", false);
  for (int i = 0; i < 120; ++i) engine.runFrame();
  EXPECT_NEAR(player->position().y, standing, 0.05f) << "lands and stays down without the button";
}

TEST(VehiclePackage, ThrottleDrivesTheCarAndTheBrakeStopsIt) {
  Engine engine;
  CarController* car = nullptr;
  engine.build([&] {
    flatGround(engine, 400);
    GameObject& body = engine.createObject("Car");
    body.setPosition({0, 1, 0});
    body.addComponent<Rigidbody>().setMass(1200);
    body.addComponent<BoxCollider>().setSize({1.8f, 0.8f, 4});
    car = &body.addComponent<CarController>();
    const Vec3 corners[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = engine.createObject("Wheel" + std::to_string(i), body.ref());
      w.setLocalPosition(corners[i]);
      car->wheels[static_cast<size_t>(i)] = w.addComponent<WheelCollider>().self<WheelCollider>();
    }
  });
  InputState& input = engine.extension<InputState>();
  input.setAxis("Vertical", 1);
  for (int i = 0; i < 300 && car->speedKmh() < 30; ++i) engine.runFrame();
  EXPECT_GT(car->speedKmh(), 30);
  input.setAxis("Vertical", 0);
  input.setHeld("Brake", true);
  for (int i = 0; i < 300; ++i) engine.runFrame();
  EXPECT_LT(std::abs(car->speedKmh()), 1);
}

}  // namespace
}  // namespace pm::test
