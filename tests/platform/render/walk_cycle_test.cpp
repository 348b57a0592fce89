// Limbs swing only where someone could see them: near the eye or in its view. The others keep their
// pose while their stride runs on, and take it up as soon as they are seen.
#include "platform/render/walk_cycle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace pm::test {
namespace {

struct Walker {
  GameObject* figure = nullptr;
  GameObject* hip = nullptr;
};

Walker walker(Engine& engine, Vec3 at) {
  Walker w;
  w.figure = &engine.createObject("Walker");
  w.figure->setPosition(at);
  w.hip = &engine.createObject("Hip", w.figure->ref());
  w.figure->addComponent<WalkCycle>().limbs.push_back({w.hip->ref(), 0, 30});
  return w;
}

float swing(const Walker& w) {
  return std::abs(w.hip->localRotation().rotate({0, -1, 0}).z);
}

TEST(WalkCycle, OnlyWalkersInViewOrNearSwingAndAnUnseenOneTakesUpItsStrideInView) {
  Engine engine;
  GameObject& eye = engine.createObject("Eye");
  eye.addComponent<Camera>().main = true;  // at the origin, looking along +z
  Walker ahead = walker(engine, {0, 0, 60}), behind = walker(engine, {0, 0, -60}),
         beside = walker(engine, {10, 0, -10}), far = walker(engine, {0, 0, 400});
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      for (const Walker* w : {&ahead, &behind, &beside, &far})
        w->figure->setPosition(w->figure->position() + Vec3{1.2f / 60, 0, 0});
      engine.runFrame(Engine::kHeadlessFrame);
    }
  };
  walk(45);
  EXPECT_GT(swing(ahead), 0.05f) << "in view";
  EXPECT_GT(swing(beside), 0.05f) << "near the eye, though behind it";
  EXPECT_EQ(swing(behind), 0) << "behind the eye and away from it";
  EXPECT_EQ(swing(far), 0) << "a speck in the distance";
  EXPECT_GT(behind.figure->getComponent<WalkCycle>()->speed(), 0.8f) << "the stride runs on unseen";

  eye.setRotation(Quat::euler(0, 180, 0));  // turned round: the one behind is in view now
  walk(1);
  EXPECT_GT(swing(behind), 0.05f) << "it strides at once, not from a standstill";
}

}  // namespace
}  // namespace pm::test
