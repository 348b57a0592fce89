/*
 * Names a path's nodes while authoring, draws a smooth curve through a list of points, and gives
 * walkers the functions to follow a path. A walker flattens the path with nodeList, takes its
 * starting index from the start node's name, then calls moveOn as it travels; the index wraps, so
 * the path is a loop. The names written by nameNodes are the ones chooseFirstNode parses, through
 * the shared prefix.
 */
#include "game/traffic/s_waypoint_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/debug_draw.h"

namespace pm {

PM_DEFINE_COMPONENT(S_WayPointManager, ::pm::Component,
                    [](auto& c) { c.op("BuildObject", &S_WayPointManager::BuildObject); })

namespace {
constexpr std::string_view kNodePrefix = "Path_";

// Depth first, each node ahead of its own children. The number in a direct child's name therefore
// equals its list index only while no earlier sibling is inactive or has active children.
void collectNodes(const GameObject& parent, std::vector<ObjRef>& out) {
  for (const ObjRef& child : parent.children()) {
    // An inactive node hides its whole subtree, as it does from the scene.
    if (!child->activeSelf()) continue;
    out.push_back(child);
    collectNodes(*child, out);
  }
}
}  // namespace

void S_WayPointManager::Update() {
  if (!AuthoringMode::editing(engine())) {
    Component::Update();  // nothing to do while playing: off the per-frame list for good
    return;
  }
  nameNodes();
}

void S_WayPointManager::nameNodes() {
  const std::vector<ObjRef> children = gameObject().children();
  count = static_cast<int>(children.size());
  index = 0;
  for (const ObjRef& child : children) {
    child->setName(std::string(kNodePrefix) + std::to_string(index));
    ++index;
  }
}

void S_WayPointManager::BuildObject() {
  engine().createObject("Node", object());
}

void S_WayPointManager::AuthoringPass(Engine& engine) {
  engine.extension<AuthoringMode>().frame(engine);
}

// A Catmull-Rom spline: four neighbouring points shape each section, which runs from b at u = 0 to
// c at u = 1. It needs at least four points, as n points give n - 3 sections.
Vec3 S_WayPointManager::GetPoint(const std::vector<Vec3>& gizmoPoints, float t) {
  const int sections = static_cast<int>(gizmoPoints.size()) - 3;
  // The min keeps t = 1 in the last section: with 5 points there are 2 sections, so t = 0.75 gives
  // k = 1, u = 0.5, and t = 1 gives k = 1, u = 1 instead of a k past the end.
  const int k = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
  const float u = t * static_cast<float>(sections) - static_cast<float>(k);
  const Vec3 a = at(gizmoPoints, k, "gizmoPoints");
  const Vec3 b = at(gizmoPoints, k + 1, "gizmoPoints");
  const Vec3 c = at(gizmoPoints, k + 2, "gizmoPoints");
  const Vec3 d = at(gizmoPoints, k + 3, "gizmoPoints");
  return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) +
                 (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-a + c) * u + 2.0f * b);
}

std::vector<Vec3> S_WayPointManager::GetCurved(const std::vector<Vec3>& waypoints) {
  const size_t m = waypoints.size();
  // The end points are repeated outwards (the second point before the first), so the curve
  // starts on the first point and ends on the last.
  std::vector<Vec3> control;
  control.reserve(m + 2);
  control.push_back(at(waypoints, 1, "waypoints"));
  control.insert(control.end(), waypoints.begin(), waypoints.end());
  control.push_back(waypoints[m - 1]);

  // Four waypoints make 6 control points, hence 60 steps and 61 samples over 3 sections.
  const int samples = 10 * static_cast<int>(control.size());
  std::vector<Vec3> out;
  out.reserve(static_cast<size_t>(samples) + 1);
  for (int i = 0; i <= samples; ++i) {
    out.push_back(GetPoint(control, static_cast<float>(i) / static_cast<float>(samples)));
  }
  return out;
}

void S_WayPointManager::DrawCurved(Engine& engine, const std::vector<Vec3>& pathPoints) {
  const std::vector<Vec3> samples = GetCurved(pathPoints);
  DebugDraw& draw = engine.extension<DebugDraw>();
  for (size_t i = 0; i + 1 < samples.size(); ++i) draw.line(samples[i], samples[i + 1]);
}

namespace waypoints {

std::vector<ObjRef> nodeList(const GameObject& path) {
  std::vector<ObjRef> nodes;
  collectNodes(path, nodes);
  return nodes;
}

void chooseFirstNode(const ObjRef& path, const ObjRef& startNode, int& currentNode) {
  // Without a start node, or with a missing or childless path, currentNode keeps its value.
  if (!startNode || !path || path->childCount() == 0) return;
  const std::string& name = startNode->name();
  int number = 0;
  bool ok = name.starts_with(kNodePrefix);
  if (ok) {
    const char* last = name.data() + name.size();
    auto [end, err] = std::from_chars(name.data() + kNodePrefix.size(), last, number);
    // The whole rest of the name must be a number: "Path_12" gives 12, while "Path_" and
    // "Path_12b" throw.
    ok = err == std::errc() && end == last;
  }
  if (!ok) throw SceneError("start node \"" + name + "\" is not named Path_<number>");
  currentNode = number;
}

Vec3 nodePosition(const std::vector<ObjRef>& nodes, int index) {
  return at(nodes, index, "nodes")->position();
}

bool moveOn(Vec3 position, const std::vector<ObjRef>& nodes, int& currentNode) {
  return moveOn(position, nodePosition(nodes, currentNode), nodes, currentNode);
}

bool moveOn(Vec3 position, Vec3 nodeAt, const std::vector<ObjRef>& nodes, int& currentNode) {
  // Written as a negated "less than" so that a NaN distance counts as not reached.
  if (!(distance(position, nodeAt) < kReachDistance)) return false;
  advance(nodes, currentNode);
  return true;
}

void advance(const std::vector<ObjRef>& nodes, int& currentNode) {
  // With 4 nodes the index goes 0, 1, 2, 3 and back to 0.
  currentNode = currentNode == static_cast<int>(nodes.size()) - 1 ? 0 : currentNode + 1;
}

}  // namespace waypoints
}  // namespace pm
