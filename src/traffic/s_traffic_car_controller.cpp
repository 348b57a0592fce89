#include "traffic/s_traffic_car_controller.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/eye_view.h"
#include "traffic/s_traffic_manager.h"
#include "traffic/s_waypoint_manager.h"

namespace pm {

PM_DEFINE_COMPONENT(S_Traffic_CarController, ::pm::Component,
                    [](auto& c) { c.op("HeadLights", &S_Traffic_CarController::HeadLightsOf); })

namespace {

// A node this close behind a car has been driven over.
constexpr float kPassedNear = 5.0f;

// How far a car reaches round its middle, for whether it is in view.
constexpr float kCarReach = 3.0f;

// 2π as a 32-bit float, so the speed reads as the game always computed it.
constexpr float kTwoPi = 6.2831855f;

std::string lowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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

void S_Traffic_CarController::OnEnable() {
  waypoints::chooseFirstNode(path, startNode, currentNode);
}

void S_Traffic_CarController::Start() {
  rig = getComponent<Rigidbody>();
  nodes = waypoints::nodeList(*path);
}

void S_Traffic_CarController::FixedUpdate() {
  // Each handle looked up once a step: hundreds of cars run this every step.
  WheelCollider& fl = *FL_Wheel;
  WheelCollider& fr = *FR_Wheel;
  const GameObject::Pose pose = gameObject().worldPose();
  const Vec3 position = pose.position;
  inRadius = distance(position, S_TrafficManager::center) <= S_TrafficManager::radius;
  const bool driving = !isBreaking && inRadius;

  Vec3 node;
  if (driving) {
    node = waypoints::nodePosition(nodes, currentNode);
    Vec3 target = pose.inverseTransformPoint(node);
    // Nodes behind the car that it has driven past (it coasted over them while parked outside
    // the zone) are done with, and the car heads on round its loop.
    for (size_t skipped = 0; target.z < 0 && skipped < nodes.size() && passedNode(position, node);
         ++skipped) {
      waypoints::advance(nodes, currentNode);
      node = waypoints::nodePosition(nodes, currentNode);
      target = pose.inverseTransformPoint(node);
    }
    fl.steerAngle = steerTowards(target);
    fr.steerAngle = fl.steerAngle;
  }

  currSpeed = kTwoPi * fl.radius * fl.rpm() * 60 / 1000;
  if (jolted_ > 0) jolted_ -= static_cast<float>(Engine::kFixedStep);
  rig->setKinematic(jolted_ <= 0 && currSpeed < 2 && (isBreaking || !inRadius));
  const float torque = currSpeed < maxSpeed && (!isBreaking || inRadius) ? enginePower : 0.0f;
  fl.motorTorque = torque;
  fr.motorTorque = torque;

  if (driving) waypoints::moveOn(position, node, nodes, currentNode);
}

float S_Traffic_CarController::steerTowards(Vec3 target) const {
  const float length = target.length();
  // On top of the node there is no direction to steer to.
  if (!(length > 0)) return 0.0f;
  const float steer = target.x / length * maxSteerAngle;
  if (target.z >= 0) return steer;
  // Behind: full lock towards it (to the right when dead astern), never straight on away from it.
  return target.x < 0 ? -maxSteerAngle : maxSteerAngle;
}

bool S_Traffic_CarController::passedNode(Vec3 position, Vec3 node) const {
  // Behind the car and either near (a car stops within a few units of where it was caught) or
  // farther from the next node than the car is: not a node far back on the loop that the car is
  // still to drive round to.
  const size_t n = nodes.size();
  if (n < 2) return false;
  const Vec3 next =
      waypoints::nodePosition(nodes, static_cast<int>((static_cast<size_t>(currentNode) + 1) % n));
  return distance(position, node) < kPassedNear || distance(position, next) < distance(node, next);
}

void S_Traffic_CarController::Update() {
  WheelCollider& fl = *FL_Wheel;
  // The wheel models only show: a car out of sight keeps their turn, and takes the wheels' own
  // up again when it comes into view.
  if (!isBreaking && inRadius && inEyesView(engine(), gameObject().position(), kCarReach)) {
    fl.getWorldPose(F_wheelPosition, F_wheelRotation);
    BL_Wheel->getWorldPose(B_wheelPosition, B_wheelRotation);
    // The models usually share a parent (the car): its pose is read once for all four, and a
    // model on the car itself needs no look-up of its parent at all.
    const GameObject& car = gameObject();
    const GameObject* parent = nullptr;
    Quat toParent;
    auto turn = [&](GameObject& model, Quat rotation) {
      const ObjRef parentRef = model.parent();
      const GameObject* p = parentRef.id() == car.id() ? &car : parentRef.get();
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
  fl.brakeTorque = brake;
  FR_Wheel->brakeTorque = brake;
}

namespace {
// Trigger contacts reach both sides: a car whose body is inside another car's sensor hears of it
// too. Only what is inside this car's own sensor counts; otherwise a car would wait for the one
// behind it, which waits for it in turn.
bool inOwnSensor(const Contact& contact) {
  const auto* collider = dynamic_cast<const Collider*>(contact.collider.get());
  return !collider || !collider->isTrigger();
}
}  // namespace

void S_Traffic_CarController::OnTriggerEnter(const Contact& contact) {
  const GameObject* other = contact.other.get();
  if (!other || !inOwnSensor(contact) || !worthHonking(other->tag())) return;
  getComponent<AudioSource>()->PlayOneShot(trafficHorn);
  if (headLights) StartCoroutine(HeadLights(headLights));
}

void S_Traffic_CarController::OnTriggerStay(const Contact& contact) {
  const GameObject* other = contact.other.get();
  if (other && inOwnSensor(contact) && holdsFor(*other)) isBreaking = true;
}

bool S_Traffic_CarController::holdsFor(const GameObject& other) const {
  if (!inSensorList(other.tag())) return false;
  if (lowerCase(other.tag()) != "traffic") return true;
  // A traffic car ahead going our way, or across, is queued behind. One coming the other way
  // holds nothing: it passes in its own lane, and two cars nose to nose that each waited for the
  // other would wait for good.
  const Vec3 ours = gameObject().worldPose().rotation.forward();
  const Vec3 theirs = other.worldPose().rotation.forward();
  return dot(ours, theirs) > -0.5f;
}

void S_Traffic_CarController::OnTriggerExit(const Contact&) {
  // Any object leaving clears it; one still inside sets it again at its next stay.
  isBreaking = false;
}

void S_Traffic_CarController::OnCollisionEnter(const Collision& collision) {
  if (collision.relativeVelocity.length() >= hardHit) jolt(collision);
  const GameObject* other = collision.other.get();
  if (!other || !worthHonking(other->tag()) || isLight) return;
  isLight = true;
  getComponent<AudioSource>()->PlayOneShot(hitAlarm);
  StartCoroutine(HeadLights(breakLights));
}

// A stopped car is held frozen: let go of it for a moment, and give it some of the blow.
void S_Traffic_CarController::jolt(const Collision& hit) {
  jolted_ = 1.0f;
  if (Rigidbody* body = rig.get()) {
    body->setKinematic(false);
    body->setVelocity(body->velocity() - hit.relativeVelocity * 0.3f + Vec3{0, 1.0f, 0});
  }
  if (hazardLights && !hazards_) StartCoroutine(Hazards());
}

Routine S_Traffic_CarController::Hazards() {
  hazards_ = true;
  for (int blink = 0; blink < 6; ++blink) {
    hazardLights->setActive(true);
    co_await WaitSeconds{0.3};
    hazardLights->setActive(false);
    co_await WaitSeconds{0.2};
  }
  hazards_ = false;
}

void S_Traffic_CarController::HeadLightsOf(std::string path) {
  ObjRef obj = gameObject().find(path);
  if (!obj) throw SceneError("no object \"" + path + "\" below " + gameObject().name() + " to flash");
  StartCoroutine(HeadLights(obj));
}

Routine S_Traffic_CarController::HeadLights(ObjRef obj) {
  for (const FlashStep& step : kFlash) {
    obj->setActive(step.on);
    co_await WaitSeconds{step.wait};
  }
  isLight = false;
}

}  // namespace pm
