#include "traffic/s_traffic_car_controller.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "traffic/s_traffic_manager.h"
#include "traffic/s_waypoint_manager.h"

namespace pm {

PM_DEFINE_COMPONENT(S_Traffic_CarController, ::pm::Component, [](auto&) {})

namespace {

// 2π as a 32-bit float, so the speed reads as the game always computed it.
constexpr float kTwoPi = 6.2831855f;

std::string lowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct FlashStep {
  bool on;
  double wait;  // game seconds after switching
};
constexpr FlashStep kFlash[] = {{true, 0.4}, {false, 0.2}, {true, 0.2}, {false, 0.2},
                                {true, 0.2}, {false, 0.2}, {true, 0.4}, {false, 3.0}};

}  // namespace

bool S_Traffic_CarController::inSensorList(std::string_view tag) const {
  return std::find(SensorTags.begin(), SensorTags.end(), tag) != SensorTags.end();
}

bool S_Traffic_CarController::worthHonking(std::string_view tag) const {
  return inSensorList(tag) && lowerCase(tag) != "traffic";
}

void S_Traffic_CarController::OnEnable() { waypoints::chooseFirstNode(path, startNode, currentNode); }

void S_Traffic_CarController::Start() {
  rig = getComponent<Rigidbody>();
  nodes = waypoints::nodeList(*path);
}

void S_Traffic_CarController::FixedUpdate() {
  const GameObject::Pose pose = gameObject().worldPose();
  const Vec3 position = pose.position;
  inRadius = distance(position, S_TrafficManager::center) <= S_TrafficManager::radius;
  const bool driving = !isBreaking && inRadius;

  Vec3 node;
  if (driving) {
    node = waypoints::nodePosition(nodes, currentNode);
    const Vec3 target = pose.inverseTransformPoint(node);
    const float length = target.length();
    // On top of the node there is no direction to steer to.
    const float steer = length > 0 ? target.x / length * maxSteerAngle : 0.0f;
    FL_Wheel->steerAngle = steer;
    FR_Wheel->steerAngle = steer;
  }

  currSpeed = kTwoPi * FL_Wheel->radius * FL_Wheel->rpm() * 60 / 1000;
  rig->setKinematic(currSpeed < 2 && (isBreaking || !inRadius));
  const float torque = currSpeed < maxSpeed && (!isBreaking || inRadius) ? enginePower : 0.0f;
  FL_Wheel->motorTorque = torque;
  FR_Wheel->motorTorque = torque;

  if (driving) waypoints::moveOn(position, node, nodes, currentNode);
}

void S_Traffic_CarController::Update() {
  if (!isBreaking && inRadius) {
    FL_Wheel->getWorldPose(F_wheelPosition, F_wheelRotation);
    BL_Wheel->getWorldPose(B_wheelPosition, B_wheelRotation);
    // The models usually share a parent (the car): its pose is read once for all four.
    const GameObject* parent = nullptr;
    Quat toParent;
    auto turn = [&](GameObject& model, Quat rotation) {
      const GameObject* p = model.parent().get();
      if (!p) return model.setLocalRotation(rotation);
      if (p != parent) {
        parent = p;
        toParent = p->worldPose().rotation.conjugate();
      }
      model.setLocalRotation(toParent * rotation);
    };
    turn(*wheel_FL, F_wheelRotation);
    turn(*wheel_FR, F_wheelRotation);
    turn(*wheel_BL, B_wheelRotation);
    turn(*wheel_BR, B_wheelRotation);
  }
  const float brake = isBreaking || !inRadius ? maxBreakTorque : 0.0f;
  FL_Wheel->brakeTorque = brake;
  FR_Wheel->brakeTorque = brake;
}

void S_Traffic_CarController::OnTriggerEnter(const Contact& contact) {
  const GameObject* other = contact.other.get();
  if (!other || !worthHonking(other->tag())) return;
  getComponent<AudioSource>()->PlayOneShot(trafficHorn);
  if (headLights) StartCoroutine(HeadLights(headLights));
}

void S_Traffic_CarController::OnTriggerStay(const Contact& contact) {
  const GameObject* other = contact.other.get();
  if (other && inSensorList(other->tag())) isBreaking = true;
}

void S_Traffic_CarController::OnTriggerExit(const Contact&) {
  // Any object leaving clears it; one still inside sets it again at its next stay.
  isBreaking = false;
}

void S_Traffic_CarController::OnCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.other.get();
  if (!other || !worthHonking(other->tag()) || isLight) return;
  isLight = true;
  getComponent<AudioSource>()->PlayOneShot(hitAlarm);
  StartCoroutine(HeadLights(breakLights));
}

Routine S_Traffic_CarController::HeadLights(ObjRef obj) {
  for (const FlashStep& step : kFlash) {
    obj->setActive(step.on);
    co_await WaitSeconds{step.wait};
  }
  isLight = false;
}

}  // namespace pm
