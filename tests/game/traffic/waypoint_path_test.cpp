/*
 * Checks how movers find and follow path nodes, and how the path component names its children and
 * smooths a curve through points. Node lists come from the path's object tree, a mover takes its
 * first index from its start node's name on activation, and moveOn advances that index as the
 * mover gets near. These parts share the Path_N naming, which ties a node's name to its index.
 * Tests that depend on activation set up their objects inside engine.build, or switch the object
 * off and on again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/traffic/s_pedestrain_controller.h"
#include "game/traffic/s_waypoint_manager.h"
#include "platform/render/debug_draw.h"
#include "traffic_fixture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A node of a layout: its name, own active flag and children.
struct NodeSpec {
  // Left implicit, with defaults for children and the active flag, so that layouts can be written
  // as nested braces: {"B", {{"B1"}}, false} is an inactive B with one active child.
  NodeSpec(const char* n, std::vector<NodeSpec> c = {}, bool a = true)
      : name(n), active(a), children(std::move(c)) {}
  std::string name;
  bool active;
  std::vector<NodeSpec> children;
};

// Creates each node before its children and siblings in list order, so the tree has the same order
// as the layout and the expected pre-order can be read straight off the braces.
void buildNodes(Engine& engine, ObjRef parent, const std::vector<NodeSpec>& specs) {
  for (const NodeSpec& s : specs) {
    GameObject& g = engine.createObject(s.name, parent, s.active);
    buildNodes(engine, g.ref(), s.children);
  }
}

std::vector<std::string> names(const std::vector<ObjRef>& nodes) {
  std::vector<std::string> out;
  for (const ObjRef& n : nodes) out.push_back(n->name());
  return out;
}

struct NodeListCase {
  const char* what;
  std::vector<NodeSpec> layout;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter, in place of
// a dump of its bytes.
void PrintTo(const NodeListCase& c, std::ostream* os) {
  *os << c.what;
}

class WayPointNodeList : public TrafficTest, public ::testing::WithParamInterface<NodeListCase> {};

TEST_P(WayPointNodeList, IsEveryActiveDescendantInPreOrder) {
  const NodeListCase& c = GetParam();
  GameObject& path = engine.createObject("Path");
  buildNodes(engine, path.ref(), c.layout);
  EXPECT_THAT(names(waypoints::nodeList(path)), ElementsAreArray(c.expected)) << c.what;
}

// In the inactive layout B1 is itself active but goes with its parent B, while C1 is dropped alone
// and its sibling C2 stays.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WayPointNodeList,
    ::testing::Values(
        NodeListCase{"flat", {{"Path_0"}, {"Path_1"}, {"Path_2"}}, {"Path_0", "Path_1", "Path_2"}},
        NodeListCase{"nested nodes follow their parent",
                     {{"A", {{"A1"}, {"A2", {{"A2a"}}}}}, {"B"}},
                     {"A", "A1", "A2", "A2a", "B"}},
        NodeListCase{"an inactive node hides its subtree",
                     {{"A"}, {"B", {{"B1"}}, false}, {"C", {{"C1", {}, false}, {"C2"}}}},
                     {"A", "C", "C2"}},
        NodeListCase{"no nodes", {}, {}}));

// The first node a mover heads for, chosen on activation.
struct StartCase {
  const char* startName;  // nullptr: no start node
  bool withPath;
  int childCount;
  int expected;  // currentNode was 7 before activation
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << (c.startName ? c.startName : "no start node") << (c.withPath ? "" : ", no path") << ", "
      << c.childCount << " children";
}

class WayPointStartNode : public TrafficTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WayPointStartNode, ComesFromTheStartNodesName) {
  const StartCase& c = GetParam();
  S_PedestrainController* mover = nullptr;
  // The fields are assigned after addComponent but still inside build, so activation sees them.
  // The 7 shows whether activation wrote an index: it survives where none was chosen.
  engine.build([&] {
    GameObject& path = engine.createObject("Path");
    for (int i = 0; i < c.childCount; ++i) engine.createObject("Path_" + std::to_string(i), path.ref());
    GameObject& start = engine.createObject(c.startName ? c.startName : "unused");
    GameObject& figure = engine.createObject("Walker");
    mover = &figure.addComponent<S_PedestrainController>();
    mover->currentNode = 7;
    if (c.withPath) mover->path = path.ref();
    if (c.startName) mover->startNode = start.ref();
  });
  EXPECT_EQ(mover->currentNode, c.expected);
  EXPECT_EQ(sceneErrors(), 0);
}

// The index is the number in the name and is not limited by the child count: Path_12 gives 12 on a
// path with one child. Without a path, children or a start node the index stays 7.
INSTANTIATE_TEST_SUITE_P(Cases, WayPointStartNode,
                         ::testing::Values(StartCase{"Path_3", true, 5, 3}, StartCase{"Path_0", true, 5, 0},
                                           StartCase{"Path_12", true, 1, 12},
                                           StartCase{"Path_3", false, 0, 7}, StartCase{"Path_3", true, 0, 7},
                                           StartCase{nullptr, true, 5, 7}));

class WayPointActivation : public TrafficTest {};

TEST_F(WayPointActivation, IsChosenAgainOnEachActivationAndABadNameIsASceneError) {
  S_PedestrainController* mover = nullptr;
  GameObject* figure = nullptr;
  GameObject* path = nullptr;
  engine.build([&] {
    path = &engine.createObject("Path");
    for (int i = 0; i < 5; ++i) engine.createObject("Path_" + std::to_string(i), path->ref());
    figure = &engine.createObject("Walker");
    mover = &figure->addComponent<S_PedestrainController>();
    mover->path = path->ref();
    mover->startNode = path->child(3);
  });
  ASSERT_EQ(mover->currentNode, 3);
  // The start node is read when the object becomes active, so it is changed while the walker is
  // off. Switching back on moves the index from 3 to 1.
  figure->setActive(false);
  mover->startNode = path->child(1);
  figure->setActive(true);
  EXPECT_EQ(mover->currentNode, 1);

  figure->setActive(false);
  // "Node" carries no number, so activation reports one scene error and the index keeps its last
  // value, 1.
  mover->startNode = engine.createObject("Node").ref();
  figure->setActive(true);
  EXPECT_EQ(mover->currentNode, 1);
  EXPECT_EQ(sceneErrors(), 1);
}

// Moving on along a five-node loop whose nodes lie 10 units apart on the x axis.
struct MoveCase {
  int from;
  float offset;  // mover's x distance from the node it heads for
  int expected;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << "node " << c.from << " offset " << c.offset;
}

class WayPointMovingOn : public TrafficTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WayPointMovingOn, AdvancesOnlyWhenStrictlyCloserThanTwoUnits) {
  const MoveCase& c = GetParam();
  GameObject& path = engine.createObject("Path");
  // Node i lies at x = 10i. Heading for node 3 with offset 1.9 puts the mover at x = 31.9, near
  // enough to go on to 4; at exactly 32 it stays on 3. From node 4, the last, it wraps to 0.
  for (int i = 0; i < 5; ++i)
    engine.createObject("Path_" + std::to_string(i), path.ref()).setPosition({10.0f * i, 0, 0});
  std::vector<ObjRef> nodes = waypoints::nodeList(path);
  int current = c.from;
  const bool moved = waypoints::moveOn({10.0f * c.from + c.offset, 0, 0}, nodes, current);
  EXPECT_EQ(current, c.expected);
  // The return value must agree with the index: true exactly when it changed.
  EXPECT_EQ(moved, c.expected != c.from);
}

INSTANTIATE_TEST_SUITE_P(Cases, WayPointMovingOn,
                         ::testing::Values(MoveCase{3, 1.9f, 4}, MoveCase{3, -1.99f, 4}, MoveCase{3, 2.0f, 3},
                                           MoveCase{3, -2.0f, 3}, MoveCase{4, 0.5f, 0}, MoveCase{4, 2.0f, 4},
                                           MoveCase{0, 0.0f, 1}));

class WayPointLoopEnd : public TrafficTest {};

TEST_F(WayPointLoopEnd, PastTheLastNodeIsASceneErrorNotACrash) {
  GameObject& path = engine.createObject("Path");
  engine.createObject("Path_0", path.ref());
  std::vector<ObjRef> nodes = waypoints::nodeList(path);
  // With a single node the only valid index is 0, so 1 is just past the end.
  int current = 1;
  EXPECT_THROW(waypoints::moveOn({}, nodes, current), SceneError);
}

// ---- the path component's authoring aids

class WayPointNaming : public TrafficTest {};

TEST_F(WayPointNaming, NamesDirectChildrenInAuthoringFramesOnly) {
  GameObject* path = nullptr;
  S_WayPointManager* manager = nullptr;
  engine.build([&] {
    path = &engine.createObject("Road");
    manager = &path->addComponent<S_WayPointManager>();
    engine.createObject("corner", path->ref());
    GameObject& mid = engine.createObject("mid", path->ref());
    engine.createObject("detail", mid.ref());
    // An inactive child still gets a name and is counted, unlike in nodeList, which skips it. That
    // makes three direct children, Path_0 to Path_2, with "detail" left out because it lies one
    // level deeper.
    engine.createObject("hidden", path->ref(), false);
    S_WayPointManager::AuthoringPass(engine);
  });
  EXPECT_THAT(names(path->children()), ElementsAre("Path_0", "Path_1", "Path_2"));
  EXPECT_EQ(path->child(1)->child(0)->name(), "detail") << "only direct children are named";
  EXPECT_EQ(manager->count, 3);
  EXPECT_EQ(manager->index, 3);

  // While the game runs the per-frame step leaves names alone.
  path->child(0)->setName("moved");
  for (int i = 0; i < 3; ++i) engine.runFrame();
  EXPECT_EQ(path->child(0)->name(), "moved");

  // BuildObject adds a fourth child. The authoring pass that follows renames all direct children
  // by position, so "moved" becomes Path_0 again and the new one Path_3.
  manager->BuildObject();
  ASSERT_EQ(path->childCount(), 4u);
  S_WayPointManager::AuthoringPass(engine);
  EXPECT_THAT(names(path->children()), ElementsAre("Path_0", "Path_1", "Path_2", "Path_3"));
  EXPECT_EQ(manager->count, 4);
}

TEST_F(WayPointNaming, LaidOutPathsAreReadyForMovers) {
  GameObject& path = layOutPath(engine, "Loop", squareLoop({5, 0, 5}, 10));
  std::vector<ObjRef> nodes = waypoints::nodeList(path);
  ASSERT_THAT(names(nodes), ElementsAre("Path_0", "Path_1", "Path_2", "Path_3"));
  // The third corner is the origin plus the side on both axes: 5 + 10 = 15 in x and z.
  EXPECT_EQ(nodes[2]->position(), (Vec3{15, 0, 15}));
}

// ---- the smooth curve

class WayPointCurve : public ::testing::Test {};

TEST_F(WayPointCurve, TwoPointsGive41SamplesFromFirstToLastWithAFlatStart) {
  const Vec3 p0{1, 2, 3}, p1{11, 2, -17};
  const std::vector<Vec3> curve = S_WayPointManager::GetCurved({p0, p1});
  ASSERT_EQ(curve.size(), 41u);
  EXPECT_EQ(curve.front(), p0);
  EXPECT_EQ(curve.back(), p1);
  // The control points are p1 p0 p1 p1, so the curve is p0 + (p1 - p0)(2.5u² - 1.5u³): it leaves
  // p0 with zero slope (the first step is a tiny fraction of the second) and is 43.75% along at
  // the middle.
  auto along = [&](const Vec3& v) { return dot(v - p0, p1 - p0) / dot(p1 - p0, p1 - p0); };
  // Sample i of the 41 lies at u = i/40, so sample 1 has u² = 1/1600 and u³ = 1/64000. Sample 20
  // has u = 0.5, giving 2.5 × 0.25 - 1.5 × 0.125 = 0.4375.
  EXPECT_NEAR(along(curve[1]), 2.5 / 1600 - 1.5 / 64000, 1e-6);
  EXPECT_LT(along(curve[1]) - along(curve[0]), 0.5f * (along(curve[2]) - along(curve[1])));
  EXPECT_NEAR(along(curve[20]), 0.4375, 1e-6);
  // The fraction above only measures progress along the chord; this also rules out a sample lying
  // off to one side of it.
  EXPECT_NEAR(distance(curve[20], p0 + (p1 - p0) * 0.4375f), 0.0f, 1e-4f);
}

TEST_F(WayPointCurve, GetPointPassesThroughTheInnerControlPointsAtSectionEnds) {
  // The curve runs from control[1] to control[3]; the first and last points only shape the
  // tangents. Each section takes half of t, so t = 0.5 falls on control[2].
  const std::vector<Vec3> control{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {4, 1, 2}, {5, 0, 0}};  // two sections
  struct Case {
    float t;
    Vec3 expected;
  };
  for (const Case& c : {Case{0.0f, control[1]}, Case{0.5f, control[2]}, Case{1.0f, control[3]}}) {
    const Vec3 p = S_WayPointManager::GetPoint(control, c.t);
    EXPECT_NEAR(distance(p, c.expected), 0.0f, 1e-5f) << "t = " << c.t;
  }
  // Tangent at a section start is half the chord between its neighbours.
  const float h = 1e-3f;
  // Two sections share t from 0 to 1, so a step of h in t is 2h within a section, hence the
  // division by 2h. The expected slope is half of (4,1,2) - (1,0,0), or (1.5, 0.5, 1). The
  // tolerance leaves room for the error of a one-sided difference.
  const Vec3 slope =
      (S_WayPointManager::GetPoint(control, 0.5f + h) - S_WayPointManager::GetPoint(control, 0.5f)) / (h * 2);
  EXPECT_NEAR(distance(slope, (control[3] - control[1]) * 0.5f), 0.0f, 0.02f);
}

TEST_F(WayPointCurve, DrawCurvedConnectsEverySampleToTheNext) {
  Engine engine;
  const std::vector<Vec3> points{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  S_WayPointManager::DrawCurved(engine, points);
  const std::vector<Vec3> samples = S_WayPointManager::GetCurved(points);
  const auto& lines = engine.extension<DebugDraw>().lines();
  // Fifty joined lines need 51 samples: the last line ends at samples[50].
  ASSERT_EQ(lines.size(), 50u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].from, samples[i]);
    EXPECT_EQ(lines[i].to, samples[i + 1]);
  }
}

TEST_F(WayPointCurve, OnePointIsASceneError) {
  EXPECT_THROW(S_WayPointManager::GetCurved({{1, 2, 3}}), SceneError);
}

}  // namespace
}  // namespace pm::test
