// Walks its object toward a destination: pedestrians and the patrol robot's autopilot. There is
// no navigation mesh; the agent steers in a straight line over the ground. Each physics step it
// moves at `speed` in the horizontal plane, turns about the vertical to face where it goes at up
// to `angularSpeed`, and stops `stoppingDistance` short of the destination (whose height is
// ignored). Over ground (the first solid collider not its own below a kerb's height above its
// feet), the object stands `baseOffset` above the ground point; with nothing below it keeps its
// height.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class NavMeshAgent : public Component {
  PM_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;           // units per second
  float angularSpeed = 120.0f;  // degrees per second; 0 or less turns at once
  float stoppingDistance = 0;
  float baseOffset = 0;    // height of the object above the ground point
  bool isStopped = false;  // holds the agent where it is; the destination stays

  void setDestination(Vec3 d);
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  void resetPath() { hasDestination_ = false; }
  // Horizontal distance to the destination; 0 without one.
  float remainingDistance() const;
  // What the last step moved it by, per second.
  Vec3 velocity() const { return velocity_; }

  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }

  void FixedUpdate() override;

 private:
  Vec3 destination_;
  bool hasDestination_ = false;
  Vec3 velocity_;
};

}  // namespace pm
