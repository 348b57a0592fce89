// Nothing a player can run into, shoot or see move is invisible: every active object of the built
// GamePlay scene (and of what it spawns: projectiles, effects, rag dolls) that has a rigid body or
// a solid collider has a renderer on it or below it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/traffic/traffic_prefabs.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

// What may stay unseen: trigger volumes and sensors (mission goals, traffic sensors, projectiles
// contact spheres), which are all trigger colliders; a rigid body is always something that moves.
bool solid(const GameObject& g) {
  if (g.getComponent<Rigidbody>()) return true;
  for (const Ref<Collider>& c : g.getComponents<Collider>()) {
    if (c->enabled() && !c->isTrigger()) return true;
  }
  return false;
}

bool rendered(const GameObject& g) {
  for (const Ref<Renderer>& r : g.getComponentsInChildren<Renderer>()) {
    if (r->enabled() && r->shape != MeshShape::None) return true;
  }
  return false;
}

TEST(GameplayDrawn, EveryActiveSolidObjectHasARenderer) {
  resetGameClassState();
  Engine engine;
  engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
  registerGameContent(engine);
  registerGameplayScene(engine);
  engine.settings().setInt("LevelNo", 10);  // the most enemies
  engine.loadSceneNow(0);
  for (int i = 0; i < 120; ++i) engine.runFrame();
  ObjRef ok = engine.find("Objective/OK");
  ASSERT_TRUE(ok);
  ok->getComponent<Button>()->click();
  for (int i = 0; i < 240; ++i) engine.runFrame();
  for (const char* name : {"Bullet", "Rocket", "456", "123", "Flare", "EnemyRagdoll", kPedestrianRagdoll}) {
    ASSERT_TRUE(engine.hasTemplate(name)) << name;
    engine.spawn(Template{name}, {10, 1, 10});
  }

  size_t checked = 0;
  std::set<std::string> invisible;
  for (const ObjRef& ref : engine.allObjects()) {
    const GameObject& g = *ref;
    if (!g.activeInHierarchy() || !solid(g)) continue;
    ++checked;
    if (!rendered(g)) invisible.insert(objectPath(g));
  }
  EXPECT_GT(checked, 100u) << "the city, its traffic and the enemies";
  std::string list;
  for (const std::string& p : invisible) list += "\n  " + p;
  EXPECT_TRUE(invisible.empty()) << invisible.size() << " solid object(s) no renderer draws:" << list;
  resetGameClassState();
}

}  // namespace
}  // namespace pm::test
