// Deciding what a frame draws, without GL: the camera, which 3D items reach the screen and where,
// and what `expect drawn` sees.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_placement.h"

namespace pm::test {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  GameObject& box(const char* name, Vec3 at, ObjRef parent = {}) {
    GameObject& g = engine.createObject(name, parent);
    g.setPosition(at);
    MeshRenderer& r = g.addComponent<MeshRenderer>();
    r.shape = MeshShape::Box;
    r.size = {2, 2, 2};
    r.material().name = std::string(name) + "Paint";
    return g;
  }
  const DrawItem* find(const DrawList& list, const GameObject& g) {
    for (const DrawItem& it : list.items) {
      if (it.object.get() == &g) return &it;
    }
    return nullptr;
  }
  // A camera at the origin looking along +z.
  Camera& camera(const char* name) {
    GameObject& g = engine.createObject(name);
    return g.addComponent<Camera>();
  }

  Engine engine;
};

// The list works out each parent's pose and path once for all its children: every item must still
// read as if it had walked its own chain, whatever the depth and however the parents are shared.
TEST_F(DrawListTest, ItemsUnderSharedParentsKeepTheirOwnPoseAndPath) {
  camera("Eye").main = true;
  for (const char* name : {"Car", "Van"}) {
    GameObject& root = box(name, {name[0] == 'C' ? -3.0f : 3.0f, 0, 30});
    root.setRotation(Quat::euler(0, name[0] == 'C' ? 30.0f : -20.0f, 0));
    root.setLocalScale({1, 1.5f, 2});
    GameObject& body = engine.createObject("Body", root.ref());
    body.setLocalPosition({0, 1, 0});
    body.setLocalRotation(Quat::euler(10, 0, 0));
    GameObject& bar = box("LightBar", {}, body.ref());
    bar.setLocalPosition({0, 0.5f, 0.2f});
    for (float side : {-1.0f, 1.0f}) box("Wheel", {}, body.ref()).setLocalPosition({side, -1, 1});
    box("Lamp", {}, bar.ref()).setLocalPosition({0.3f, 0.2f, 0});
  }
  DrawList list = buildDrawList(engine, 1280, 720);
  ASSERT_EQ(list.items.size(), 10u);
  for (const DrawItem& it : list.items) {
    const GameObject& g = *it.object;
    EXPECT_EQ(it.path, objectPath(g));
    const GameObject::Pose pose = g.worldPose();
    const Vec3 x = pose.rotation.rotate({pose.scale.x * 2, 0, 0}),
               z = pose.rotation.rotate({0, 0, pose.scale.z * 2});
    const std::array<float, 6> want{pose.position.x, pose.position.y, pose.position.z, x.x, x.y, z.z};
    const std::array<float, 6> got{it.world[12], it.world[13], it.world[14],
                                   it.world[0],  it.world[1],  it.world[10]};
    EXPECT_EQ(got, want) << it.path;
  }
}

TEST_F(DrawListTest, OnlyWhatReachesTheScreenIsListedWithItsRectangle) {
  camera("Eye").main = true;
  GameObject& car = engine.createObject("Car");
  GameObject& ahead = box("Body", {0, 0, 10}, car.ref());
  GameObject& left = box("Left", {-6, 0, 20});
  GameObject& behind = box("Behind", {0, 0, -10});
  GameObject& aside = box("Aside", {200, 0, 10});  // far outside the field of view
  GameObject& far = box("Far", {0, 0, 5000});      // past the far clip
  GameObject& hidden = box("Hidden", {0, 0, 12});
  hidden.getComponent<MeshRenderer>()->setEnabled(false);
  GameObject& off = box("Off", {0, 0, 14});
  off.setActive(false);

  DrawList list = buildDrawList(engine, 1280, 720);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].object.get(), &ahead) << "creation order";
  EXPECT_EQ(list.items[1].object.get(), &left);
  for (const GameObject* g : {&behind, &aside, &far, &hidden, &off})
    EXPECT_FALSE(find(list, *g)) << g->name();

  const DrawItem& body = list.items[0];
  EXPECT_EQ(body.path, "Car/Body");
  EXPECT_EQ(body.material.name, "BodyPaint");
  EXPECT_FLOAT_EQ(body.world[12], 0);
  EXPECT_FLOAT_EQ(body.world[14], 10);
  EXPECT_FLOAT_EQ(body.world[0], 2) << "the shape's size is part of the world transform";
  // Straight ahead: centred on the screen, and nearer boxes cover more of it.
  EXPECT_NEAR(body.screen.x + body.screen.w / 2, 640, 1);
  EXPECT_NEAR(body.screen.y + body.screen.h / 2, 360, 1);
  EXPECT_NEAR(body.pixels, body.screen.w * body.screen.h, 1e-3);
  EXPECT_GT(body.pixels, list.items[1].pixels);
  EXPECT_LT(list.items[1].screen.x + list.items[1].screen.w, 640) << "to the left of the middle";

  EXPECT_TRUE(isDrawn(list, car)) << "through what is under it";
  EXPECT_FALSE(isDrawn(list, behind));
}

// Behind a wall that fills much of the view, a box is occluded only when all of it is behind the
// wall; not submitted, it is not drawn either.
TEST_F(DrawListTest, WhatAWallHidesWholeIsOccluded) {
  camera("Eye").main = true;
  GameObject& wall = box("Wall", {0, 0, 10});
  wall.getComponent<MeshRenderer>()->size = {12, 8, 1};
  GameObject& hidden = box("Hidden", {0, 0, 30});
  GameObject& peeking = box("Peeking", {18, 0, 30});  // partly past the edge of the wall's shadow
  GameObject& beside = box("Beside", {26, 0, 30});
  GameObject& before = box("Before", {-3, 0, 5});  // between the eye and the wall
  GameObject& glass = box("Glass", {26, 0, 20});   // in front of Beside
  glass.getComponent<MeshRenderer>()->size = {10, 10, 1};
  glass.getComponent<MeshRenderer>()->material().color.a = 0.5f;  // see-through hides nothing

  DrawList list = buildDrawList(engine, 1280, 720);
  struct Row {
    const GameObject* g;
    bool occluded;
  };
  for (Row r : {Row{&wall, false}, Row{&hidden, true}, Row{&peeking, false}, Row{&beside, false},
                Row{&before, false}, Row{&glass, false}}) {
    const DrawItem* it = find(list, *r.g);
    ASSERT_TRUE(it) << r.g->name() << " is on screen";
    EXPECT_EQ(it->occluded, r.occluded) << r.g->name();
    EXPECT_EQ(isDrawn(list, *r.g), !r.occluded) << r.g->name();
  }
  wall.setActive(false);
  EXPECT_FALSE(find(buildDrawList(engine, 1280, 720), hidden)->occluded);
}

TEST_F(DrawListTest, TheFrameIsSeenFromTheMainCameraElseTheDeepest) {
  Camera& low = camera("Low");
  Camera& deep = camera("Deep");
  deep.depth = 2;
  deep.gameObject().setPosition({0, 5, 0});
  EXPECT_EQ(buildDrawList(engine, 640, 360).camera.object.get(), &deep.gameObject());
  Camera& main = camera("Main");
  main.main = true;
  main.fieldOfView = 40;
  DrawList list = buildDrawList(engine, 640, 360);
  EXPECT_EQ(list.camera.object.get(), &main.gameObject());
  EXPECT_FLOAT_EQ(list.camera.fieldOfView, 40);
  main.setEnabled(false);
  deep.gameObject().setActive(false);
  EXPECT_EQ(buildDrawList(engine, 640, 360).camera.object.get(), &low.gameObject());
  low.setEnabled(false);
  EXPECT_FALSE(buildDrawList(engine, 640, 360).camera.object) << "none on: the view over the origin";
}

TEST_F(DrawListTest, LightsThatAreOnComeNearestFirstAndTheUiIsLaidOutInItsUnits) {
  camera("Eye").main = true;
  auto lamp = [&](const char* name, Vec3 at) -> Light& {
    GameObject& g = engine.createObject(name);
    g.setPosition(at);
    return g.addComponent<Light>();
  };
  lamp("Far", {0, 0, 30});
  lamp("Near", {0, 0, 3});
  lamp("Out", {0, 0, 1}).setEnabled(false);
  GameObject& banner = engine.createObject("Banner");
  banner.addComponent<Image>();
  banner.addComponent<UiPlacement>().at(0, 0, 100, 50);
  GameObject& offscreen = engine.createObject("Offscreen");
  offscreen.addComponent<Image>();
  offscreen.addComponent<UiPlacement>().at(0, 0, 100, 50, -400, 0);

  DrawList list = buildDrawList(engine, 2560, 1440, 2);  // a high-density screen: two pixels a unit
  ASSERT_EQ(list.lights.size(), 2u);
  EXPECT_EQ(list.lights[0].object->name(), "Near");
  EXPECT_EQ(list.lights[1].object->name(), "Far");
  ASSERT_FALSE(list.ui.empty());
  EXPECT_FLOAT_EQ(list.ui[0].rect.w, 100) << "1280 units across, as clicks come";
  EXPECT_TRUE(isDrawn(list, banner));
  EXPECT_FALSE(isDrawn(list, offscreen)) << "laid out, but not a pixel on screen";
}

// The sun's map follows the eye in whole texels of its own grid, so a shadow's edge on the ground
// stays where it is while the camera creeps; and what stands in the square casts.
TEST_F(DrawListTest, TheShadowMapMovesInWholeTexelsAndKeepsItsCasters) {
  Camera& eye = camera("Eye");
  eye.main = true;
  GameObject& block = box("Block", {0, 0, 40});
  auto texel = [&](Vec3 p) {
    const Mat4& m = buildDrawList(engine, 640, 360).sun.viewProjection;
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    return std::array<float, 2>{(x + 1) * 384, (y + 1) * 384};  // in texels of the 768 map
  };
  const Vec3 ground{3.3f, 0, 41.7f};
  const auto first = texel(ground);
  for (Vec3 at : {Vec3{0.05f, 0, 0.02f}, Vec3{0.4f, 0, 0.3f}, Vec3{7.1f, 0, -2.9f}}) {
    eye.gameObject().setPosition(at);
    const auto now = texel(ground);
    for (int k = 0; k < 2; ++k) {
      float moved = now[static_cast<size_t>(k)] - first[static_cast<size_t>(k)];
      EXPECT_NEAR(moved, std::round(moved), 2e-2f) << "eye at " << at.x << ", " << at.z;
    }
  }
  DrawList list = buildDrawList(engine, 640, 360);
  ASSERT_TRUE(list.sun.shadows);
  EXPECT_NEAR(list.sun.focus.y, 0, 1e-3f) << "on the ground";
  ASSERT_EQ(list.sun.casters.size(), 1u);
  EXPECT_EQ(list.items[list.sun.casters[0]].object.get(), &block);
}

}  // namespace
}  // namespace pm::test
