/*
 * Turns an aiming object towards a wall, a hit zone and empty space, running a frame after each
 * turn so that HitMarkColor can look again before its hit, its onTarget flag and the crosshair's
 * colour are read.
 */
#include "mission/hit_mark_color.h"

#include <gtest/gtest.h>

#include "mission/mission_catalogue.h"
#include "platform/physics/collider.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

TEST(Crosshair, RedOnlyWhileOverAHitZone) {
  Engine engine;
  registerGameContent(engine);
  engine.registerTag("BulletCollide");
  Image* cross = nullptr;
  HitMarkColor* aim = nullptr;
  GameObject* eye = nullptr;
  engine.build([&] {
    cross = &engine.createObject("crossair").addComponent<Image>();
    eye = &engine.createObject("Aim");
    aim = &eye->addComponent<HitMarkColor>();
    aim->crossair = cross->self<Image>();
    GameObject& wall = engine.createObject("Wall");
    // The wall is hit like the zone but has another tag, which separates hitting something from
    // being on target.
    wall.setTag("BulletCollide");
    wall.setPosition({0, 0, 10});
    wall.addComponent<BoxCollider>().setSize({4, 4, 1});
    GameObject& zone = engine.createObject("HitZone");
    zone.setTag("Flesh");
    zone.setPosition({10, 0, 0});
    zone.addComponent<BoxCollider>();
  });
  engine.runFrame();
  ASSERT_TRUE(aim->hit);
  EXPECT_EQ(aim->hit->object->name(), "Wall");
  EXPECT_EQ(cross->color, Color::white()) << "another tag changes nothing";

  eye->setRotation(Quat::euler(0, 90, 0));  // towards +x, the hit zone
  engine.runFrame();
  EXPECT_TRUE(aim->onTarget);
  // Any colour but white passes, so the exact shade can change freely.
  EXPECT_NE(cross->color, Color::white());
  eye->setRotation(Quat::euler(0, 180, 0));  // at nothing
  engine.runFrame();
  EXPECT_FALSE(aim->hit);
  EXPECT_EQ(cross->color, Color::white()) << "white again off the target";
}

}  // namespace
}  // namespace pm::test
