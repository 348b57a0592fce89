// A city traffic car: drives its physics wheels round a waypoint loop while it is inside the
// traffic zone, brakes (and, once slow, freezes as a kinematic body) while its sensor holds an
// object with one of its sensor tags or while it is outside the zone, honks and flashes its
// headlights when such an object enters the sensor, and sounds an alarm with a brake-light flash
// when it bumps into one. Hit hard by anything, it jolts (it is not held frozen for a moment, and
// takes some of the blow) and blinks its hazard lights for a few seconds. Traffic cars are tagged "traffic",
// which is how missiles find them. A car never drives away from its loop: a node left behind it is passed, or
// turned back to.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace pm {

class S_Traffic_CarController : public Component {
  PM_COMPONENT(S_Traffic_CarController)
 public:
  ObjRef path;
  ObjRef startNode;
  ObjRef breakLights;   // flashed after a bump
  ObjRef headLights;    // flashed when something enters the sensor
  ObjRef hazardLights;  // blinked after a hard hit
  float hardHit = 6;    // m/s of closing speed that makes a hit hard
  std::shared_ptr<AudioClip> trafficHorn;
  std::shared_ptr<AudioClip> hitAlarm;
  bool isBreaking = false;
  float maxSteerAngle = 45;    // degrees at full lock
  float maxSpeed = 30;         // km/h
  float enginePower = 50;      // motor torque per front wheel
  float maxBreakTorque = 150;  // brake torque per front wheel
  Ref<WheelCollider> FL_Wheel, FR_Wheel, BL_Wheel, BR_Wheel;
  ObjRef wheel_FL, wheel_FR, wheel_BL, wheel_BR;  // visible wheel models
  std::vector<std::string> SensorTags;
  float currSpeed = 0;  // km/h, from the front-left wheel's spin
  int currentNode = 0;
  bool isLight = false;  // a bump flash is running
  bool inRadius = false;
  Ref<Rigidbody> rig;
  std::vector<ObjRef> nodes;
  Vec3 F_wheelPosition, B_wheelPosition;
  Quat F_wheelRotation, B_wheelRotation;

  // Flashes `obj` on and off (4.8 s of game time in all), then clears isLight.
  Routine HeadLights(ObjRef obj);
  // Blinks the hazard lights for 3 s of game time.
  Routine Hazards();
  bool hazardsOn() const { return hazards_; }
  // By name (the registered "HeadLights"): flashes the object at `path` below the car.
  void HeadLightsOf(std::string path);

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerStay(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  // The steer angle towards a node at `target` in the car's frame.
  float steerTowards(Vec3 target) const;
  // Whether the node being headed for (behind the car) has been driven past.
  bool passedNode(Vec3 position, Vec3 node) const;
  bool inSensorList(std::string_view tag) const;
  // Whether `other` in the sensor holds the car: listed, and not a traffic car coming towards it.
  bool holdsFor(const GameObject& other) const;
  // In the sensor list and not another traffic car (whatever the case of its tag).
  bool worthHonking(std::string_view tag) const;
  void jolt(const Collision& hit);

  float jolted_ = 0;  // game seconds left of not being frozen after a hard hit
  bool hazards_ = false;
};

}  // namespace pm
