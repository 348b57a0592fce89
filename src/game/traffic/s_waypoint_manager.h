// Waypoint paths: a path object carries S_WayPointManager and its descendants are the nodes that
// traffic cars and pedestrians drive as closed loops. The component itself only helps authoring:
// it names the direct children "Path_0", "Path_1"... in authoring frames, adds nodes, and draws a
// Catmull-Rom curve through points. The rules every mover shares are in `waypoints`.
#pragma once

#include <vector>

#include "game/traffic/authoring.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class S_WayPointManager : public Component, public RunsWhileAuthoring {
  PM_COMPONENT(S_WayPointManager)
 public:
  int index = 0;  // running number of the naming pass
  int count = 0;  // direct children at the last naming pass

  // Authoring frames: the naming pass. During play it does nothing (and leaves the frame loop).
  void Update() override;
  // A new empty node as the path's last child; it is named at the next naming pass.
  void BuildObject();

  // Draws GetCurved(pathPoints) as connected segments into the engine's DebugDraw.
  static void DrawCurved(Engine& engine, const std::vector<Vec3>& pathPoints);
  // The smooth curve through at least two points: 10 × (m + 2) + 1 samples from the first point
  // to the last.
  static std::vector<Vec3> GetCurved(const std::vector<Vec3>& waypoints);
  // Uniform Catmull-Rom through the control points (at least four) at t in 0..1.
  static Vec3 GetPoint(const std::vector<Vec3>& gizmoPoints, float t);

  // One authoring frame for the whole engine; scene builders call it after laying out paths.
  static void AuthoringPass(Engine& engine);

 private:
  void nameNodes();
};

// The rules movers follow along a path.
namespace waypoints {

// Closer than this to the node being headed for, a mover heads for the next one.
constexpr float kReachDistance = 2.0f;

// Every active object below `path` at any depth, parents before children, siblings in order.
std::vector<ObjRef> nodeList(const GameObject& path);

// The first node on activation: the number in `startNode`'s name ("Path_3" is 3) when both are
// set and the path has children; otherwise `currentNode` is left alone. A start node whose name
// is not of that form is a scene error.
void chooseFirstNode(const ObjRef& path, const ObjRef& startNode, int& currentNode);

// The world position of node `index`; past the end is a scene error.
Vec3 nodePosition(const std::vector<ObjRef>& nodes, int index);

// The moving-on rule: strictly closer than 2 units advances, and the last node wraps to 0.
// Returns whether it advanced. The second form takes the node's position already read.
bool moveOn(Vec3 position, const std::vector<ObjRef>& nodes, int& currentNode);
// The next node, wrapping to 0 after the last.
void advance(const std::vector<ObjRef>& nodes, int& currentNode);
bool moveOn(Vec3 position, Vec3 nodeAt, const std::vector<ObjRef>& nodes, int& currentNode);

}  // namespace waypoints
}  // namespace pm
