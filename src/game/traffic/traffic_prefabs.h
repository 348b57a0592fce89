// Building blocks for scene builders that lay out city traffic: waypoint paths (named by the
// authoring pass as they are laid out), traffic cars with their wheels, sensor, lights and sound,
// and pedestrians. They need the "traffic" tag and the pedestrians' rag-doll template, which the
// game's registry (scenes/registry.h) puts on the engine. The body measures are public so that
// other worlds (the benchmark's direct Bullet reference) can build the same cars and figures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/traffic/s_pedestrain_controller.h"
#include "game/traffic/s_traffic_car_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

inline constexpr const char* kTrafficTag = "traffic";
inline constexpr const char* kPedestrianRagdoll = "PedestrianRagdoll";

// What a knocked-down pedestrian leaves: the builder of the kPedestrianRagdoll template, a figure
// that falls over (FallOver) on a body lying along its z.
GameObject& buildPedestrianRagdoll(Engine& engine);
// Gives the rag doll's parts the colours of the figure's parts of the same names.
void dressRagdollLike(GameObject& doll, const GameObject& figure);

// A path object with S_WayPointManager and one node per point (world positions), named
// Path_0, Path_1... by an authoring pass.
GameObject& layOutPath(Engine& engine, std::string name, const std::vector<Vec3>& points, ObjRef parent = {});

// A loop round a block with rounded corners: `perCorner` nodes (at least 2) on a quarter circle of
// `radius` at each of the square's `corners`, from where it leaves the side before to where it
// joins the next. Movers head for the next node 2 units early: on a bare square they cut every
// corner by that much, into the building (walkers) or out across the oncoming lane (cars).
std::vector<Vec3> roundedLoop(const std::vector<Vec3>& corners, float radius, int perCorner);

// The physical build of a traffic car, in the car's frame (x right, y up, z ahead).
struct TrafficCarBody {
  float mass = 150;
  Vec3 chassisSize{1.8f, 0.6f, 4.0f};
  // The sensor reaches at least 4 units ahead of the bumper, and as far as the car needs to stop
  // from its top speed (sensorReach); it stays clear of the ground.
  float sensorMinReach = 4.0f;
  float sensorWidth = 1.8f, sensorHeight = 0.8f, sensorY = 0.1f;
  float wheelX = 0.8f, wheelY = -0.2f, wheelZ = 1.3f;  // suspension tops
  float wheelRadius = 0.35f;
  float suspensionDistance = 0.3f;
  float spring = 20000;
  float damper = 1200;
  float friction = 1.2f;
  // Height of the car's origin above the ground with the suspension at rest.
  float rideHeight() const { return -wheelY + suspensionDistance + wheelRadius; }
  // Distance to a stop from `kmh` with `brakeTorque` on each front wheel (the back ones never brake).
  float stoppingDistance(float kmh, float brakeTorque) const;
  // How far past the bumper the sensor reaches: the stop from `maxSpeed`, plus a unit for the step
  // or two between something entering the sensor and the brakes holding.
  float sensorReach(float maxSpeed, float brakeTorque) const;
  // The sensor box in the car's frame, reaching from the bumper.
  Vec3 sensorCenter(float reach) const { return {0, sensorY, chassisSize.z / 2 + reach / 2}; }
  Vec3 sensorSize(float reach) const { return {sensorWidth, sensorHeight, reach}; }
};

struct TrafficCarSetup {
  Vec3 position;  // of the car's origin; see TrafficCarBody::rideHeight
  Quat rotation;
  ObjRef path;
  ObjRef startNode;
  std::vector<std::string> sensorTags;
  float maxSpeed = 30;         // km/h
  float maxBreakTorque = 150;  // per front wheel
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
