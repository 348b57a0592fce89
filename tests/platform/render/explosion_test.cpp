// The explosion's pieces by detail, and its flash standing on the street where the blast is.
#include "platform/render/explosion.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace pm::test {
namespace {

int named(const GameObject& root, const std::string& name) {
  int n = 0;
  for (const ObjRef& c : root.children()) n += c->name() == name;
  return n;
}

TEST(Explosion, LowDetailHalvesTheFireballAndDropsTheLightButKeepsTheRest) {
  struct Counts {
    int fire, debris, smoke, lights;
  };
  auto build = [](bool low) {
    Engine e;
    e.extension<RenderSettings>().lowDetail = low;
    GameObject& boom = makeExplosion(e, "Boom", {});
    return Counts{named(boom, "Fire"), named(boom, "Debris"), named(boom, "Smoke"),
                  static_cast<int>(boom.getComponentsInChildren<Light>(false).size())};
  };
  const Counts high = build(false), low = build(true);
  EXPECT_EQ(high.fire, 50);
  EXPECT_EQ(high.lights, 1);
  EXPECT_EQ(low.fire, 25);
  EXPECT_EQ(low.lights, 0);
  EXPECT_EQ(low.debris, high.debris);
  EXPECT_EQ(low.smoke, high.smoke);
}

// Spawned on the road at y = 0, the flash's ball never dips under it while it swells, nor floats
// off it.
TEST(Explosion, TheFlashSitsOnTheStreetWhileItSwells) {
  Engine e;
  GameObject& boom = makeExplosion(e, "Boom", {.size = 4});
  boom.setPosition({5, 0, -3});
  ObjRef flash = boom.find("Flash");
  ASSERT_TRUE(flash);
  const float size = flash->getComponent<MeshRenderer>()->size.y;
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 6; ++i) {  // the flash's tenth of a second
    e.runFrame(Engine::kHeadlessFrame);
    const float radius = 0.5f * size * flash->localScale().y * boom.localScale().y;
    const float bottom = flash->position().y - radius;
    lowest = std::min(lowest, bottom);
    highest = std::max(highest, bottom);
  }
  EXPECT_GE(lowest, -0.01f) << "not sunk into the street";
  EXPECT_LT(highest, 1.5f) << "and not floating far over it";
  EXPECT_GT(flash->position().y, 1) << "its middle well up";
}

}  // namespace
}  // namespace pm::test
