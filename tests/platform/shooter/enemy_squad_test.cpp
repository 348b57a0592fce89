// Enemies in a squad round the player: a warned shot each, no more than the cap winding up at
// once, and the ring they keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/armour.h"
#include "platform/shooter/enemy_ai.h"
#include "platform/shooter/fps_player.h"
#include "platform/shooter/player_health.h"

namespace pm::test {
namespace {

// A ring of enemies about a player at the origin, one for each entry in `distances`. The engine
// holds the objects; `player` and `enemies` are plain pointers to them, usable only while the
// Squad lives.
struct Squad {
  Engine engine;
  GameObject* player = nullptr;
  std::vector<EnemyAI*> enemies;

  explicit Squad(const std::vector<float>& distances) {
    engine.registerTag("L1_Complete");
    engine.registerTemplate("Shot", [](Engine& e) -> GameObject& {
      GameObject& shot = e.createObject("Shot");
      shot.addComponent<Rigidbody>().setUseGravity(false);
      shot.addComponent<SphereCollider>().setTrigger(true);
      shot.addComponent<EnemyShot>();
      return shot;
    });
    engine.build([&] {
      player = &engine.createObject("Robotplayer");
      player->addComponent<FPSPlayer>();
      player->addComponent<PlayerHealth>().maxHealth = 1e6f;
      player->getComponent<PlayerHealth>()->health = 1e6f;
      for (size_t i = 0; i < distances.size(); ++i) {
        GameObject& npc = engine.createObject("RobotNPC");
        // Spaces them evenly over a full turn in radians: five stand 72 degrees apart, and with
        // {45, 6} the second gets the angle pi and stands opposite the first, near {0, 0, -6}.
        float a = 6.2832f * static_cast<float>(i) / static_cast<float>(distances.size());
        npc.setPosition(Vec3{std::sin(a), 0, std::cos(a)} * distances[i]);
        npc.addComponent<NavMeshAgent>().speed = 4;
        GameObject& chest = engine.createObject("ChestPlate", npc.ref());
        Armour& armour = npc.addComponent<Armour>();
        armour.chest = chest.ref();
        EnemyAI& ai = npc.addComponent<EnemyAI>();
        ai.Shot = Template{"Shot"};
        ai.grace = 0.5f;
        ai.windUp = 1.5f;
        ai.cooldown = 1;
        ai.maxShooters = 2;
        enemies.push_back(&ai);
      }
    });
  }
};

TEST(EnemySquad, EachShotIsWarnedAndNoMoreThanTheCapWindUpAtOnce) {
  Squad s({20, 20, 20, 20, 20});
  int most = 0;
  // Below zero means no shot yet; if none is ever fired it stays -1, and the check against 1.95 s
  // fails as well.
  double firstShot = -1;
  for (int f = 0; f < 60 * 12; ++f) {
    s.engine.runFrame();
    int winding = 0, attacks = 0;
    for (EnemyAI* ai : s.enemies) {
      winding += ai->windingUp();
      attacks += ai->attacks;
      EXPECT_EQ(ai->getComponent<Armour>()->isOpen(), ai->windingUp()) << "the chest opens for the wind-up";
    }
    most = std::max(most, winding);
    if (attacks > 0 && firstShot < 0) firstShot = s.engine.time();
  }
  EXPECT_EQ(most, 2) << "the cap, and it is reached";
  EXPECT_GE(firstShot, 0.5 + 1.5 - 0.05) << "grace, then a whole wind-up";
  int attacks = 0;
  for (EnemyAI* ai : s.enemies) attacks += ai->attacks;
  // Two at a time, each shot after 1.5 s of wind-up: at most two per 1.5 s after the grace.
  const int fits = static_cast<int>((12 - 0.5) / 1.5);
  // 11.5 / 1.5 is 7.67, cut to 7 whole wind-ups, so the two slots allow 14 attacks and 12 are
  // still enough.
  EXPECT_LE(attacks, 2 * fits);
  EXPECT_GE(attacks, 2 * fits - 2) << "the slots do not stand empty";
}

TEST(EnemySquad, AStaggerBreaksOffAWindUp) {
  Squad s({20});
  EnemyAI& ai = *s.enemies[0];
  for (int f = 0; f < 60 && !ai.windingUp(); ++f) s.engine.runFrame();
  ASSERT_TRUE(ai.windingUp());
  // No frame runs between the hit and the two checks, so Hit itself must end the wind-up and shut
  // the chest.
  ai.getComponent<Armour>()->Hit(ai.gameObject().position(), {0, 0, -1});
  EXPECT_FALSE(ai.windingUp());
  EXPECT_FALSE(ai.getComponent<Armour>()->isOpen());
  // Two seconds outlast the 1.5 s wind-up, so one that had carried on would have fired by now. A
  // new one may begin meanwhile, but not early enough to finish.
  for (int f = 0; f < 60 * 2; ++f) s.engine.runFrame();
  EXPECT_EQ(ai.attacks, 0) << "the shot was not fired";
  for (int f = 0; f < 60 && !ai.windingUp(); ++f) s.engine.runFrame();
  ASSERT_TRUE(ai.windingUp());
  ai.setEnabled(false);
  EXPECT_FALSE(ai.getComponent<Armour>()->isOpen()) << "switched off, it closes its chest";
}

TEST(EnemySquad, TheyCloseInFromAfarAndBackOffWhenTooNear) {
  Squad s({45, 6});
  for (EnemyAI* ai : s.enemies) ai->maxShooters = 0;  // only their moves
  // At speed 4 the far enemy can cover 40 units in these ten seconds, enough to come in from 45.
  // The 1.5 in the checks below is slack on either edge of the ring.
  for (int f = 0; f < 60 * 10; ++f) s.engine.runFrame();
  for (EnemyAI* ai : s.enemies) {
    Vec3 to = ai->gameObject().position() - s.player->position();
    to.y = 0;
    EXPECT_GE(to.length(), ai->ringNear - 1.5f);
    EXPECT_LE(to.length(), ai->ringFar + 1.5f);
  }
}

}  // namespace
}  // namespace pm::test
