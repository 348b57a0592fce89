// Grouping a frame's items into instanced runs, without GL: what may share a draw, and the order
// the runs go in (near to far, the street last, see-through after, far to near).
#include "platform/render/draw_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pm::test {
namespace {

// Column-major: the scale is in elements 0, 5 and 10 and the position in 12 to 14. The tests
// change single elements by these indexes.
Mat4 at(Vec3 p, Vec3 size = {1, 1, 1}) {
  return {size.x, 0, 0, 0, 0, size.y, 0, 0, 0, 0, size.z, 0, p.x, p.y, p.z, 1};
}

// The 10000 pixels keep an item clear of the small-size rules unless a test lowers them. The world
// matrix is built with unit scale, so changing size later does not change it.
DrawItem item(MeshShape mesh, Vec3 p, Surface surface = Surface::Plain, Color color = {0.5f, 0.5f, 0.5f, 1}) {
  DrawItem it;
  it.mesh = mesh;
  it.size = {1, 1, 1};
  it.world = at(p);
  it.material.color = color;
  it.material.surface = surface;
  it.pixels = 100 * 100;
  return it;
}

// Which run each item landed in; -1 when it is in none. Fails if an item is in two.
std::vector<int> runOf(const std::vector<DrawBatch>& runs, size_t items) {
  // Starts at -1 so that an item left out of every run can be told from one in run 0.
  std::vector<int> of(items, -1);
  for (size_t r = 0; r < runs.size(); ++r)
    for (size_t i : runs[r].items) {
      EXPECT_EQ(of[i], -1) << "item " << i << " in two runs";
      of[i] = static_cast<int>(r);
    }
  return of;
}

TEST(DrawBatches, ItemsShareARunOnlyWhenOneDrawCanShowThemAll) {
  // One RGBA pixel is four bytes, which makes this the smallest texture that counts as having
  // pixels.
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 1;
  texture->rgba = {255, 255, 255, 255};
  auto broken = std::make_shared<Texture>();  // no pixels: drawn as if it had no texture
  broken->width = broken->height = 4;
  struct Case {
    const char* what;
    DrawItem other;
    bool shared;
  };
  const DrawItem base = item(MeshShape::Box, {0, 0, 10});
  auto with = [&](auto change) {
    DrawItem it = base;
    it.world[14] = 12;  // in the same band of distance
    change(it);
    return it;
  };
  // Colour and pattern may vary inside a run. The shape, surface, usable texture, lights and
  // mirroring must agree, and each of those cases changes just one of them.
  const Case cases[] = {
      {"another colour and pattern", with([](DrawItem& it) {
         it.material.color = {1, 0, 0, 1};
         it.material.pattern = {3, 4, 0, 0};
       }),
       true},
      {"a texture without pixels", with([&](DrawItem& it) { it.material.mainTexture = broken; }), true},
      {"another shape", with([](DrawItem& it) { it.mesh = MeshShape::Sphere; }), false},
      {"another surface", with([](DrawItem& it) { it.material.surface = Surface::Facade; }), false},
      {"a texture", with([&](DrawItem& it) { it.material.mainTexture = texture; }), false},
      {"a light on it", with([](DrawItem& it) { it.lights = {0}; }), false},
      {"a mirrored transform", with([](DrawItem& it) { it.world[0] = -1; }), false},
  };
  for (const Case& c : cases) {
    DrawList list;
    // The lit case refers to light 0, so the list needs one for the index to be valid.
    list.lights.resize(1);
    list.items = {base, c.other};
    std::vector<DrawBatch> runs = batchScene(list, false);
    std::vector<int> of = runOf(runs, 2);
    EXPECT_EQ(of[0] == of[1], c.shared) << c.what;
    // Two items that were both left out would also compare equal above, at -1, so being drawn is
    // checked on its own.
    EXPECT_NE(of[1], -1) << c.what;
  }
  // Round shapes take fewer facets the smaller they are on screen, and at low detail never the
  // fine cut; a speck of a pixel or two is not drawn at all.
  struct Cut {
    // The area covered on screen, not a width: 30 * 30 stands for 900 pixels.
    float pixels;
    bool low;
    int run;  // -1: left out
    bool coarse, tiny;
  };
  // At full detail 10000 pixels get the fine cut, 900 the coarse one, 100 the coarse and tiny one,
  // and 3 nothing. Low detail turns only the first of these coarse; the tiny cut applies as
  // before.
  const Cut cuts[] = {{100 * 100, false, 0, false, false}, {30 * 30, false, 0, true, false},
                      {10 * 10, false, 0, true, true},     {3, false, -1, false, false},
                      {100 * 100, true, 0, true, false},   {10 * 10, true, 0, true, true}};
  for (const Cut& c : cuts) {
    DrawList list;
    list.items = {item(MeshShape::Sphere, {0, 0, 10})};
    list.items[0].pixels = c.pixels;
    std::vector<DrawBatch> runs = batchScene(list, c.low);
    const std::string what = std::to_string(c.pixels) + (c.low ? " px, low" : " px");
    // Has to stop the test on a mismatch, since the lines below read the first run.
    ASSERT_EQ(runOf(runs, 1)[0], c.run) << what;
    if (c.run < 0) continue;
    EXPECT_EQ(runs[0].mesh.coarse, c.coarse) << what;
    EXPECT_EQ(runs[0].mesh.tiny, c.tiny) << what;
  }
}

TEST(DrawBatches, SolidRunsGoNearToFarWithTheStreetLastThenSeeThroughFarToNear) {
  DrawList list;
  // The alpha of 0.5 is what sends these items to the blended runs.
  const Color smoke{0.3f, 0.3f, 0.3f, 0.5f};
  list.items = {
      item(MeshShape::Box, {0, 0, 1}, Surface::Street),   // 0: the ground, nearest yet under everything
      item(MeshShape::Box, {0, 0, 40}, Surface::Facade),  // 1: a band further off than 3
      item(MeshShape::Box, {0, 0, 5}),                    // 2: the nearest thing
      item(MeshShape::Box, {0, 0, 15}, Surface::Facade),  // 3
      item(MeshShape::Box, {0, 0, 10}),                   // 4
      item(MeshShape::Sphere, {0, 0, 20}, Surface::Plain, smoke),     // 5
      item(MeshShape::Sphere, {0, 0, 60}, Surface::Plain, smoke),     // 6
      item(MeshShape::Box, {0, 0, 50}, Surface::Plain, smoke),        // 7: between the two spheres
      item(MeshShape::Box, {0, 0, 8}),                                // 8: occluded
      item(MeshShape::Box, {0, 0, 9}, Surface::Plain, {1, 1, 1, 0}),  // 9: wholly transparent
  };
  // Set by hand, as the batching only reads the flag.
  list.items[8].occluded = true;
  std::vector<DrawBatch> runs = batchScene(list, false);
  auto items = [&](size_t r) { return runs[r].items; };
  // Of ten items, 8 and 9 are left out, and 2 and 4 share a run, so the remaining eight make seven
  // runs.
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(items(0), (std::vector<size_t>{2, 4})) << "plain boxes, nearest first";
  EXPECT_EQ(items(1), (std::vector<size_t>{3})) << "the near facade";
  EXPECT_EQ(items(2), (std::vector<size_t>{1})) << "the far one, in a run of its own";
  EXPECT_EQ(items(3), (std::vector<size_t>{0})) << "the street";
  EXPECT_EQ(items(4), (std::vector<size_t>{6})) << "the farthest see-through first";
  // By distance the see-through items go 60, 50, 20. The two spheres are alike, but joining them
  // would draw one of them on the wrong side of the box at 50, and blending depends on that order.
  EXPECT_EQ(items(5), (std::vector<size_t>{7})) << "a box between the spheres splits them";
  EXPECT_EQ(items(6), (std::vector<size_t>{5}));
  // Runs 0 to 3 are the solid ones, so blending begins at 4 and does not go back.
  for (size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(runs[r].blended, r >= 4) << r;

  // Neighbours in the far-to-near order that are of one kind merge.
  list.items[7].mesh = MeshShape::Sphere;
  // The four solid runs stay as they were and the three spheres become one, which makes five.
  // Inside that run the items still go far to near, at 60, 50 and 20.
  runs = batchScene(list, false);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[4].items, (std::vector<size_t>{6, 7, 5}));

  // A band includes its lower edge: exactly kNearBand already belongs to band 1. The bands are
  // numbered 0 to 4.
  EXPECT_EQ(distanceBand(0), 0);
  EXPECT_EQ(distanceBand(kNearBand), 1);
  EXPECT_EQ(distanceBand(1e9f), 4) << "the last band takes everything beyond";
}

TEST(DrawBatches, LowDetailLeavesTheSceneryOut) {
  DrawList list;
  list.items = {item(MeshShape::Box, {0, 0, 10}), item(MeshShape::Cylinder, {2, 0, 10}),
                item(MeshShape::Box, {-2, 0, 10})};
  // All three items have the same size on screen, so only this flag can account for the middle one
  // being dropped.
  list.items[1].scenery = true;
  for (bool low : {false, true}) {
    std::vector<int> of = runOf(batchScene(list, low), list.items.size());
    EXPECT_NE(of[0], -1) << (low ? "low" : "high");
    EXPECT_NE(of[2], -1) << (low ? "low" : "high");
    EXPECT_EQ(of[1] == -1, low) << "the lamp post, drawn only at high detail";
  }
}

// Shadow runs are grouped by mesh and facing alone: boxes 0 and 2 share a run although a capsule
// is listed between them.
TEST(DrawBatches, ShadowCastersRunByMeshWithCapsulesAsBalls) {
  DrawList list;
  list.sun.shadows = true;
  list.items = {item(MeshShape::Box, {0, 0, 0}),      item(MeshShape::Capsule, {1, 0, 0}),
                item(MeshShape::Box, {2, 0, 0}),      item(MeshShape::Sphere, {3, 0, 0}),
                item(MeshShape::Cylinder, {4, 0, 0}), item(MeshShape::Box, {5, 0, 0})};
  // A negative scale on one axis reverses the winding of the triangles, so culling would remove
  // the wrong faces. The box therefore needs a run of its own with culling off.
  list.items[5].world[5] = -1;  // mirrored: both faces
  list.sun.casters = {0, 1, 2, 3, 4, 5};
  std::vector<DrawBatch> runs = batchShadowCasters(list);
  // Six casters give four runs: the boxes 0 and 2, the balls 1 and 3, the cylinder 4 and the
  // mirrored box 5.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].items, (std::vector<size_t>{0, 2}));
  EXPECT_TRUE(runs[0].cull);
  EXPECT_EQ(runs[1].mesh, (MeshCut{.shape = MeshShape::Sphere, .coarse = true}));
  EXPECT_EQ(runs[1].items, (std::vector<size_t>{1, 3}));
  EXPECT_EQ(runs[2].mesh, (MeshCut{.shape = MeshShape::Cylinder, .coarse = true}));
  EXPECT_EQ(runs[3].items, (std::vector<size_t>{5}));
  EXPECT_FALSE(runs[3].cull);

  list.sun.shadows = false;
  // The casters are still listed here; the switch alone has to be enough to yield no runs.
  EXPECT_TRUE(batchShadowCasters(list).empty());
}

TEST(DrawBatches, CapsulesTakeOneMeshPerShareOfTheirHeight) {
  DrawItem tall = item(MeshShape::Capsule, {0, 0, 10});
  tall.size = {0.5f, 2, 0.5f};
  // The width is 0.5 / 2, a quarter of the height, and that ratio picks share 8.
  EXPECT_EQ(meshCut(tall, false), (MeshCut{.shape = MeshShape::Capsule, .capsuleShare = 8}));
  tall.size = {2, 2, 2};  // as wide as tall: a ball
  EXPECT_EQ(meshCut(tall, false), (MeshCut{.shape = MeshShape::Sphere}));
  // Here the ratio is 0.0001, far too small for a whole share, so it is raised to 1.
  EXPECT_EQ(capsuleShare({0.01f, 100, 0.01f}), 1) << "never thinner than the thinnest mesh";
  // Without a height there is no ratio to take, and the result is 0 rather than the minimum of 1.
  EXPECT_EQ(capsuleShare({0, 0, 0}), 0);
}

}  // namespace
}  // namespace pm::test
