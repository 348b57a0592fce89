// The four kill roads and the projectile handlers, in a small mission scene with physics.
#include "game/avatar/missile.h"
#include "game/avatar/projectiles.h"
#include "game/avatar/vehicle.h"
#include "game/mission/mission_fixture.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/fps_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

// Builds robots and projectiles by hand and mostly delivers contacts straight to the handlers, so
// a test need not wait for real flight. Results are read from the static LevelManagers::Count, the
// mission's label and the stored UnlockLevels.
class Combat : public MissionRun {
 protected:
  Combat() {
    // Trigger colliders without gravity make a hit arrive as a trigger event and leave the flight
    // path unbent. The missile gets an audio source and clip for its explosion, the bullet the
    // template of its spark.
    auto projectile = [](Engine& e, const char* name, bool missile) -> GameObject& {
      GameObject& p = e.createObject(name);
      Rigidbody& rb = p.addComponent<Rigidbody>();
      rb.setUseGravity(false);
      SphereCollider& s = p.addComponent<SphereCollider>();
      s.setTrigger(true);
      if (missile) {
        MissileScript& m = p.addComponent<MissileScript>();
        m.MissileS = p.addComponent<AudioSource>().self<AudioSource>();
        m.MissileExplosion = AudioClip::create("boom", 1);
      } else {
        p.addComponent<bullet>().flare = Template{"Flare"};
      }
      return p;
    };
    // Plain stand-ins for the game's projectiles and effects.
    engine.replaceTemplate("Bullet",
                           [=](Engine& e) -> GameObject& { return projectile(e, "Bullet", false); });
    // The copy capture matters: `projectile` is local to this constructor, while the template runs
    // later, when a test spawns it.
    engine.replaceTemplate("Rocket", [=](Engine& e) -> GameObject& { return projectile(e, "Rocket", true); });
    // Bare objects under the effects' names: "456" is the bullet's impact, "123" the missile's
    // explosion and "Flare" the spark. Tests count and locate them by these names.
    for (const char* name : {"456", "123", "Flare"}) {
      engine.replaceTemplate(name, [name](Engine& e) -> GameObject& { return e.createObject(name); });
    }
  }

  // A running mission with enemy robots: root "RobotNPC" > "Body" > "HitZone" (tagged "Flesh").
  LevelManagers& running(int n) {
    LevelManagers& lm = play(n);
    frames(1);
    lm.onObjOK();
    return lm;
  }
  // The handlers start from the hit zone and act on the root two levels above it, so the nesting
  // must stay. The animator starts disabled so that a test can see it being switched on. Call this
  // after running(), since the car is looked up in the mission scene.
  GameObject& robot(Vec3 at, const std::string& rootName = "RobotNPC") {
    GameObject& root = engine.createObject(rootName);
    root.setPosition(at);
    root.addComponent<NavMeshAgent>();
    root.addComponent<Animator>().setEnabled(false);
    GameObject& body = engine.createObject("Body", root.ref());
    GameObject& zone = engine.createObject("HitZone", body.ref());
    zone.setTag("Flesh");
    zone.addComponent<BoxCollider>().setSize({1, 2, 1});
    NewBehaviourScript& part = zone.addComponent<NewBehaviourScript>();
    part.Car = engine.find("Car");
    // The zone's first child, which the run-over test expects to disappear.
    engine.createObject("Armour", zone.ref());
    return root;
  }
  int named(const std::string& name) {
    int n = 0;
    for (ObjRef& g : engine.allObjects()) n += g->name() == name;
    return n;
  }
  // The event goes to `a`, with `b` as the other party and b's position as the contact point. The
  // object whose handler is tested must therefore come first.
  void touch(GameObject& a, GameObject& b) {
    engine.deliverTrigger(a, TriggerPhase::Enter, Contact{b.ref(), {}, b.position()});
  }
  GameObject& tagged(const std::string& name, const char* tag, Vec3 at = {}) {
    GameObject& g = engine.createObject(name);
    g.setTag(tag);
    g.setPosition(at);
    return g;
  }
};

TEST_F(Combat, BulletOnTheRoadOrTrafficLeavesAnImpactAndIsGone) {
  running(2);
  for (const char* tag : {"Roads", "traffic"}) {
    SCOPED_TRACE(tag);
    ObjRef b = engine.spawn(Template{"Bullet"}, {0, 1, 0});
    GameObject& other = tagged("Other", tag, {3, 0, 0});
    touch(*b, other);
    EXPECT_FALSE(b.alive());
    EXPECT_TRUE(other.ref().alive()) << "a bullet never harms the traffic car";
    EXPECT_EQ(named("456"), 1);
    // Waiting past the effect's end also brings the count back to 0 for the second tag.
    seconds(1.05);
    EXPECT_EQ(named("456"), 0) << "the effect lasts 1 s";
  }
}

TEST_F(Combat, MissileDestroysTrafficAndExplodesOnRoads) {
  running(2);
  ObjRef m = engine.spawn(Template{"Rocket"}, {0, 1, 0});
  GameObject& car = tagged("TrafficCar", "traffic", {8, 0, 2});
  touch(*m, car);
  EXPECT_FALSE(m.alive());
  EXPECT_FALSE(car.ref().alive());
  ASSERT_EQ(named("123"), 1);
  EXPECT_EQ(engine.find("123")->position(), Vec3(8, 0, 2)) << "at the car";
  // Checked at 3.9 s and again at 4.1 s, which brackets the 4 s lifetime. The first explosion must
  // be gone before the next part, where find("123") has to return the new one.
  seconds(3.9);
  EXPECT_EQ(named("123"), 1);
  seconds(0.2);
  EXPECT_EQ(named("123"), 0) << "the explosion lasts 4 s";

  ObjRef m2 = engine.spawn(Template{"Rocket"}, {0, 1, 0});
  touch(*m2, tagged("Road", "Roads"));
  EXPECT_FALSE(m2.alive());
  EXPECT_EQ(engine.find("123")->position(), Vec3(0, 1, 0)) << "at the missile";
}

TEST_F(Combat, BulletSparksOnObstaclesAndDiesAfterTwoSeconds) {
  running(2);
  ObjRef b = engine.spawn(Template{"Bullet"}, {0, 1, 0});
  touch(*b, tagged("Wall", "BulletCollide", {4, 1, 0}));
  EXPECT_TRUE(b.alive());
  EXPECT_EQ(engine.find("Flare")->position(), Vec3(4, 1, 0));
  // The spark is gone by 0.55 s, and a further 1.5 s makes 2.05 s, just past the bullet's own 2 s.
  // Touching an obstacle does not end the bullet early.
  seconds(0.55);
  EXPECT_EQ(named("Flare"), 0);
  seconds(1.5);
  EXPECT_FALSE(b.alive());
}

TEST_F(Combat, EachProjectileKillCountsAndOnlyTheFifthOfMissionFiveCompletes) {
  LevelManagers& lm = running(5);
  // `hit` returns the projectile so that its survival can be checked. The outcomes differ: a
  // bullet flies on, a missile is used up, and a launcher stays and leaves the robot's root
  // active.
  struct Road {
    const char* what;
    std::function<ObjRef(GameObject& zone)> hit;
    bool rootDeactivated, projectileLeft;
  };
  std::vector<Road> roads = {
      {"bullet",
       [&](GameObject& z) {
         ObjRef b = engine.spawn(Template{"Bullet"}, {});
         touch(*b, z);
         return b;
       },
       true, true},
      {"missile",
       [&](GameObject& z) {
         ObjRef m = engine.spawn(Template{"Rocket"}, {});
         touch(*m, z);
         return m;
       },
       true, false},
      {"launcher",
       [&](GameObject& z) {
         GameObject& l = engine.createObject("Launcher");
         l.addComponent<Missile>();
         touch(l, z);
         return l.ref();
       },
       false, true},
  };
  int kills = 0;
  // Two rounds of three roads make six kills. The fifth is the missile of the second round and the
  // sixth the launcher, one past the target.
  for (int round = 0; round < 2; ++round) {
    for (const Road& r : roads) {
      SCOPED_TRACE(r.what);
      // Robots stand 10 units apart, because those hit by the launcher stay in the scene.
      GameObject& root = robot({float(10 * kills), 0, 0});
      GameObject& zone = *root.child(0)->child(0);
      ObjRef projectile = r.hit(zone);
      ++kills;
      EXPECT_EQ(LevelManagers::Count, kills);
      EXPECT_EQ(text("Level-5Text"), std::to_string(kills) + "/5");
      EXPECT_FALSE(zone.ref().alive()) << "the hit zone goes";
      EXPECT_EQ(!root.activeSelf(), r.rootDeactivated);
      EXPECT_EQ(projectile.alive(), r.projectileLeft);
      if (kills == 5) {
        EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 6) << "the fifth completes";
        // Cleared so that a second completion at the sixth kill would show; otherwise the 6 would
        // simply still be there.
        engine.settings().setInt("UnlockLevels", 0);
      }
      if (kills == 6) {
        EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 0) << "the sixth does not";
      }
      frames(1);
    }
  }
  EXPECT_EQ(text("Level-5Text"), "6/5");
  (void)lm;
}

TEST_F(Combat, WithoutARunningMissionsLabelAHitCountsNothing) {
  running(1);  // mission 1's label is not named after a mission with a target
  GameObject& root = robot({0, 0, 0});
  ObjRef b = engine.spawn(Template{"Bullet"}, {});
  // Counting depends on the mission's label, but removing the robot does not.
  touch(*b, *root.child(0)->child(0));
  EXPECT_EQ(LevelManagers::Count, 0);
  EXPECT_FALSE(root.activeSelf()) << "the robot is still removed";
}

TEST_F(Combat, RealBulletFliesOnThroughHitZonesAndMissileStopsAtTheFirst) {
  running(3);
  // Two robots in a line along the bullet's path (its up direction).
  robot({0, 3, 0});  // where the bullet is after its first and third physics steps
  robot({0, 9, 0});
  // At 3 units a physics step the bullet is at heights 3, 6 and 9 after three steps, inside the
  // first robot's zone and then the second's.
  engine.spawn(Template{"Bullet"}, {0, 0, 0});
  seconds(0.5);
  EXPECT_EQ(LevelManagers::Count, 2) << "one bullet, two kills";

  robot({0, 3, 6});
  robot({0, 3, 12});
  // The robots wait at z 6 and 12 on the missile's path. Only the nearer one may raise the count,
  // from 2 to 3.
  engine.spawn(Template{"Rocket"}, {0, 3, 0});  // forward is +z
  seconds(0.5);
  EXPECT_EQ(LevelManagers::Count, 3) << "the missile was gone after its first kill";
  // The third kill meets mission 3's target, so level 4 is unlocked.
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 4);
}

TEST_F(Combat, RunningARobotOverCountsOnceAndFreezesTheCarForTwoSeconds) {
  running(4);
  GameObject& root = robot({0, 0, 0});
  GameObject& zone = *root.child(0)->child(0);
  GameObject& car = *engine.find("Car");
  // The handler freezes the car by making its body kinematic, so the car needs a body before the
  // collision.
  Rigidbody& carBody = car.addComponent<Rigidbody>();
  // The zone receives three contacts in a row, as from a car still pushing against the robot; the
  // count must go from 0 to 1 and stay there.
  for (int i = 0; i < 3; ++i) engine.deliverCollision(zone, Collision{car.ref(), {}, {}, {0, 0, 5}});
  EXPECT_EQ(LevelManagers::Count, 1);
  EXPECT_EQ(text("Level-4Text"), "1/4");
  EXPECT_TRUE(root.getComponent<Animator>()->enabled());
  EXPECT_FLOAT_EQ(root.getComponent<NavMeshAgent>()->baseOffset, -1.5f);
  EXPECT_TRUE(carBody.isKinematic());
  EXPECT_FALSE(zone.getComponent<BoxCollider>()->enabled());
  // The two delays are separate: at 2.05 s the car moves again while the robot is still visible,
  // and by 3.05 s the robot's root is inactive.
  seconds(2.05);
  EXPECT_FALSE(carBody.isKinematic());
  EXPECT_TRUE(root.activeSelf());
  seconds(1);
  EXPECT_FALSE(root.activeSelf());
  EXPECT_EQ(zone.childCount(), 0u) << "its first child was hidden for good";

  GameObject& other = robot({5, 0, 0}, "Walker");
  engine.deliverCollision(*other.child(0)->child(0), Collision{engine.find("Vehicle"), {}, {}, {}});
  EXPECT_EQ(LevelManagers::Count, 1) << "only the player's car counts";
}

TEST_F(Combat, ShooterKitDeathsCountOnTheEngineTheGameIsRegisteredOn) {
  running(2);
  engine.log().setEnabled(true);
  engine.registerTemplate("Ragdoll", [](Engine& e) -> GameObject& { return e.createObject("Ragdoll"); });
  GameObject& enemy = engine.createObject("Enemy");
  CharacterDamage& d = enemy.addComponent<CharacterDamage>();
  d.Ragdoll = Template{"Ragdoll"};
  // One hit of 60 is survived and the second, 120 in total, kills. The third must change nothing,
  // or a single enemy would count twice.
  d.ApplyDamage(60);
  EXPECT_EQ(LevelManagers::Count, 0);
  d.ApplyDamage(60);
  EXPECT_EQ(LevelManagers::Count, 1);
  EXPECT_EQ(text("Level-2Text"), "1/2");
  EXPECT_TRUE(engine.log().contains("LevelManagerCount==1"));
  EXPECT_FALSE(enemy.activeSelf());
  EXPECT_EQ(named("Ragdoll"), 1);
  d.ApplyDamage(60);
  EXPECT_EQ(LevelManagers::Count, 1) << "dies once";

  // Another engine, without the game's content, runs none of its rules.
  Engine kitOnly;
  // Count is static and shared by both engines, so a counting rule that ran for this death would
  // raise it to 2.
  kitOnly.createObject("Enemy").addComponent<CharacterDamage>().Die();
  EXPECT_EQ(kitOnly.errors().sceneErrorCount(), 0);
  EXPECT_EQ(LevelManagers::Count, 1);
}

TEST_F(Combat, GoalTriggerCompletesByCarAtOnceAndOnFootTwoSecondsLater) {
  running(1);
  engine.log().setEnabled(true);
  GameObject& goal = tagged("PoliceStation", "L1_Complete");
  GameObject& car = *engine.find("Car");
  car.addComponent<Rigidbody>();
  Vehicle& v = car.addComponent<Vehicle>();
  // The component was added by hand, so its link to the running mission is set by hand as well.
  v.lm = LevelManagers::ls;
  touch(car, goal);
  EXPECT_TRUE(engine.log().contains("complete"));
  EXPECT_TRUE(car.getComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 2);

  // On foot, in a fresh run of the mission.
  engine.settings().setInt("UnlockLevels", 0);
  // UnlockLevels was put back to 0 first, so the 2 earned by car cannot pass for a completion on
  // foot.
  running(1);
  GameObject& goal2 = tagged("PoliceStation", "L1_Complete");
  GameObject& robotPlayer = engine.createObject("FPSController");
  robotPlayer.addComponent<Rigidbody>();
  robotPlayer.addComponent<FPSPlayer>();
  // Gives the player component its first frame before the goal is touched.
  frames(1);
  EXPECT_EQ(engine.timeScale(), 1) << "the robot's player sets it before its first frame";
  touch(robotPlayer, goal2);
  EXPECT_TRUE(robotPlayer.getComponent<Rigidbody>()->isKinematic());
  // Nothing is unlocked at 1.9 s, and at 2.1 s level 2 is, which brackets the 2 s delay. The body
  // is frozen at once, without waiting for it.
  seconds(1.9);
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 0);
  seconds(0.2);
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 2);
}

}  // namespace
}  // namespace pm::test
