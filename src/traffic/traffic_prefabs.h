// Building blocks for scene builders that lay out city traffic: waypoint paths (named by the
// authoring pass as they are laid out), traffic cars with their wheels, sensor, lights and sound,
// and pedestrians. They need the "traffic" tag and the pedestrians' rag-doll template, which the
// game's registry (scenes/registry.h) puts on the engine. The body measures are public so that
// other worlds (the benchmark's direct Bullet reference) can build the same cars and figures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"
#include "traffic/s_pedestrain_controller.h"
#include "traffic/s_traffic_car_controller.h"

namespace pm {

inline constexpr const char* kTrafficTag = "traffic";
inline constexpr const char* kPedestrianRagdoll = "PedestrianRagdoll";

// What a knocked-down pedestrian leaves: the builder of the kPedestrianRagdoll template.
GameObject& buildPedestrianRagdoll(Engine& engine);

// A path object with S_WayPointManager and one node per point (world positions), named
// Path_0, Path_1... by an authoring pass.
GameObject& layOutPath(Engine& engine, std::string name, const std::vector<Vec3>& points, ObjRef parent = {});

// The physical build of a traffic car, in the car's frame (x right, y up, z ahead).
struct TrafficCarBody {
  float mass = 150;
  Vec3 chassisSize{1.8f, 0.6f, 4.0f};
  // The sensor reaches 4 units ahead of the bumper and stays clear of the ground.
  Vec3 sensorCenter{0, 0.1f, 4.0f};
  Vec3 sensorSize{2.0f, 0.8f, 4.0f};
  float wheelX = 0.8f, wheelY = -0.2f, wheelZ = 1.3f;  // suspension tops
  float wheelRadius = 0.35f;
  float suspensionDistance = 0.3f;
  float spring = 20000;
  float damper = 1200;
  float friction = 1.2f;
  // Height of the car's origin above the ground with the suspension at rest.
  float rideHeight() const { return -wheelY + suspensionDistance + wheelRadius; }
};

struct TrafficCarSetup {
  Vec3 position;  // of the car's origin; see TrafficCarBody::rideHeight
  Quat rotation;
  ObjRef path;
  ObjRef startNode;
  std::vector<std::string> sensorTags;
  std::shared_ptr<AudioClip> horn = AudioClip::create("TrafficHorn", 0.8);
  std::shared_ptr<AudioClip> alarm = AudioClip::create("HitAlarm", 2.0);
  TrafficCarBody body;
  std::string name = "TrafficCar";
};

// The car object tagged "traffic" with its rigid body, chassis and sensor colliders, audio source
// and controller; children: the four wheels (FL, FR, BL, BR), their models and the two light groups
// (inactive until flashed).
S_Traffic_CarController& buildTrafficCar(Engine& engine, const TrafficCarSetup& setup);

struct PedestrianBody {
  float mass = 60;
  float radius = 0.3f;
  float height = 1.8f;
};

struct PedestrianSetup {
  Vec3 position;  // of the figure's feet, on the ground; its paths lie on the ground too
  Quat rotation;
  ObjRef path;
  ObjRef startNode;
  PedestrianBody body;
  std::string name = "Pedestrian";
};

// An untagged figure with a capsule standing on the object's origin (so looking at nodes on the
// ground keeps it upright), rigid body, animator and controller; knocked down it leaves the
// kPedestrianRagdoll template.
S_PedestrainController& buildPedestrian(Engine& engine, const PedestrianSetup& setup);

}  // namespace pm
