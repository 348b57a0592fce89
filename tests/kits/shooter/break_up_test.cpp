/*
 * Puts one robot through several ways of vanishing and counts the "Wreck" objects left in the
 * engine afterwards. Each test starts from a fresh Robot, acts on it and runs a frame before
 * looking, so whatever the act sets off during that frame is included.
 */
#include "kits/shooter/break_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kits/shooter/character_damage.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace pm::test {
namespace {

// A robot in its group, as the missions have them, whose rag doll is a marked object.
struct Robot {
  Robot() {
    engine.registerTemplate("Wreck", [](Engine& e) -> GameObject& { return e.createObject("Wreck"); });
    // The scene's builder refills group and root, so after a reload they refer to the new robot.
    // It captures this, so a Robot must stay where it was built.
    engine.registerScene("City", [this](Engine& e) {
      group = e.createObject("Group").ref();
      root = e.createObject("RobotNPC", group).ref();
      root->setPosition({4, 0, 9});
      root->addComponent<CharacterDamage>().Ragdoll = Template{"Wreck"};
      // The animator starts disabled because that is the state in which switching the robot off
      // leaves a wreck; the run-over case enables it first and expects none.
      root->addComponent<Animator>().setEnabled(false);
      root->addComponent<BreakUp>();
    });
    engine.loadSceneNow(0);
    engine.runFrame();
  }
  int wrecks() {
    int n = 0;
    // Counting every match, rather than finding one, lets the death case fail if a second doll is
    // left as well.
    for (const ObjRef& g : engine.allObjects()) n += g->name() == "Wreck";
    return n;
  }
  Engine engine;
  ObjRef group, root;
};

TEST(BreakUp, LeavesItsRagDollOnlyWhenTakenOutItself) {
  const struct {
    const char* what;
    std::function<void(Robot&)> act;
    int wrecks;
  } cases[] = {
      {"switched off by a hit", [](Robot& r) { r.root->setActive(false); }, 1},
      {"its group switched off", [](Robot& r) { r.group->setActive(false); }, 0},
      {"the kit's death, which leaves its own",
       [](Robot& r) { r.root->getComponent<CharacterDamage>()->Die(); }, 1},
      {"falling after a run-over",
       [](Robot& r) {
         r.root->getComponent<Animator>()->setEnabled(true);
         r.root->setActive(false);
       },
       0},
      {"destroyed", [](Robot& r) { r.engine.destroy(r.root); }, 0},
      {"the scene reloaded", [](Robot& r) { r.engine.loadSceneNow(0); }, 0},
  };
  for (const auto& c : cases) {
    Robot r;
    c.act(r);
    r.engine.runFrame();
    EXPECT_EQ(r.wrecks(), c.wrecks) << c.what;
    EXPECT_EQ(r.engine.errors().sceneErrorCount(), 0) << c.what;
  }
}

TEST(BreakUp, TheRagDollStandsWhereTheRobotDid) {
  Robot r;
  r.root->setActive(false);
  r.engine.runFrame();
  ObjRef wreck = r.engine.find("Wreck");
  ASSERT_TRUE(wreck);
  EXPECT_NEAR(wreck->position().x, 4, 1e-4);
  EXPECT_NEAR(wreck->position().z, 9, 1e-4);
}

}  // namespace
}  // namespace pm::test
