// World poses for the traffic movers' per-step reads and writes. Same arithmetic as the scene
// objects' own position()/rotation()/setRotation(), without their per-call allocation of the
// parent chain: every car and pedestrian reads its pose and a node's position each physics step.
#pragma once

#include "platform/engine/game_object.h"

namespace pm::traffic {

struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
};

WorldPose worldPose(const GameObject& g);
inline Vec3 worldPosition(const GameObject& g) { return worldPose(g).position; }
void setWorldRotation(GameObject& g, Quat q);
// `world` in the object's local frame (scale included).
Vec3 inverseTransformPoint(const WorldPose& pose, Vec3 world);

}  // namespace pm::traffic
