// The traffic zone: a sphere, class-wide, that follows the manager's object. Traffic cars drive
// and pedestrians walk only inside it. The radius is taken from the manager once, before its
// first frame; the centre follows the manager every frame.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class S_TrafficManager : public Component {
  PM_COMPONENT(S_TrafficManager)
 public:
  static float radius;  // 100 until a manager starts
  static Vec3 center;

  float traffic_Radius = 100.0f;  // the radius this manager sets

  // Back to the values before any manager started (test fixtures, a fresh city).
  static void ResetClassState();

  void Start() override;
  void Update() override;
  // Scene-view drawing of the zone into the engine's DebugDraw.
  void OnDrawGizmos();
};

}  // namespace pm
