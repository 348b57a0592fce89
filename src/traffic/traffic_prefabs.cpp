#include "traffic/traffic_prefabs.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "traffic/s_waypoint_manager.h"

namespace pm {

void registerTraffic(Engine& engine) {
  engine.registerTag(kTrafficTag);
  if (!engine.hasTemplate(kPedestrianRagdoll)) {
    engine.registerTemplate(kPedestrianRagdoll, [](Engine& e) -> GameObject& {
      GameObject& doll = e.createObject("Ragdoll");
      doll.addComponent<Rigidbody>().setMass(PedestrianBody{}.mass);
      // Lying flat on the spot where the figure stood, as one that has been knocked over.
      auto& body = doll.addComponent<BoxCollider>();
      body.setSize({0.5f, 0.3f, PedestrianBody{}.height});
      body.setCenter({0, 0.15f, 0});
      return doll;
    });
  }
}

GameObject& layOutPath(Engine& engine, std::string name, const std::vector<Vec3>& points, ObjRef parent) {
  GameObject& path = engine.createObject(std::move(name), parent);
  auto& manager = path.addComponent<S_WayPointManager>();
  for (const Vec3& p : points) {
    manager.BuildObject();
    path.child(static_cast<long long>(path.childCount()) - 1)->setPosition(p);
  }
  S_WayPointManager::AuthoringPass(engine);
  return path;
}

std::vector<Vec3> roundedLoop(const std::vector<Vec3>& corners, float radius, int perCorner) {
  std::vector<Vec3> loop;
  const size_t n = corners.size();
  const int steps = std::max(perCorner, 2) - 1;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 c = corners[i];
    const Vec3 in = (corners[(i + n - 1) % n] - c).normalized() * radius;
    const Vec3 out = (corners[(i + 1) % n] - c).normalized() * radius;
    const Vec3 centre = c + in + out;
    for (int k = 0; k <= steps; ++k) {
      const float a = 1.5707964f * static_cast<float>(k) / static_cast<float>(steps);
      loop.push_back(centre - out * std::cos(a) - in * std::sin(a));
    }
  }
  return loop;
}

float TrafficCarBody::stoppingDistance(float kmh, float brakeTorque) const {
  const float v = kmh / 3.6f;
  const float deceleration = 2 * brakeTorque / wheelRadius / mass;
  return deceleration > 0 ? v * v / (2 * deceleration) : 1e6f;
}

float TrafficCarBody::sensorReach(float maxSpeed, float brakeTorque) const {
  return std::max(sensorMinReach, stoppingDistance(maxSpeed, brakeTorque) + 1.0f);
}

S_Traffic_CarController& buildTrafficCar(Engine& engine, const TrafficCarSetup& setup) {
  const TrafficCarBody& b = setup.body;
  GameObject& car = engine.createObject(setup.name);
  car.setTag(kTrafficTag);
  car.setPosition(setup.position);
  car.setRotation(setup.rotation);
  car.addComponent<Rigidbody>().setMass(b.mass);
  car.addComponent<BoxCollider>().setSize(b.chassisSize);
  auto& sensor = car.addComponent<BoxCollider>();
  const float reach = b.sensorReach(setup.maxSpeed, setup.maxBreakTorque);
  sensor.setSize(b.sensorSize(reach));
  sensor.setCenter(b.sensorCenter(reach));
  sensor.setTrigger(true);
  car.addComponent<AudioSource>();
  auto& controller = car.addComponent<S_Traffic_CarController>();
  controller.path = setup.path;
  controller.startNode = setup.startNode;
  controller.SensorTags = setup.sensorTags;
  controller.maxSpeed = setup.maxSpeed;
  controller.maxBreakTorque = setup.maxBreakTorque;
  controller.trafficHorn = setup.horn;
  controller.hitAlarm = setup.alarm;

  struct Corner {
    const char* name;
    float x, z;
    Ref<WheelCollider>* wheel;
    ObjRef* model;
  };
  const Corner corners[] = {{"FL", -b.wheelX, b.wheelZ, &controller.FL_Wheel, &controller.wheel_FL},
                            {"FR", b.wheelX, b.wheelZ, &controller.FR_Wheel, &controller.wheel_FR},
                            {"BL", -b.wheelX, -b.wheelZ, &controller.BL_Wheel, &controller.wheel_BL},
                            {"BR", b.wheelX, -b.wheelZ, &controller.BR_Wheel, &controller.wheel_BR}};
  for (const Corner& c : corners) {
    GameObject& w = engine.createObject(std::string(c.name) + "_Wheel", car.ref());
    w.setLocalPosition({c.x, b.wheelY, c.z});
    auto& wheel = w.addComponent<WheelCollider>();
    wheel.radius = b.wheelRadius;
    wheel.suspensionDistance = b.suspensionDistance;
    wheel.spring = b.spring;
    wheel.damper = b.damper;
    wheel.friction = b.friction;
    *c.wheel = wheel.self<WheelCollider>();
    GameObject& model = engine.createObject(std::string("wheel_") + c.name, car.ref());
    model.setLocalPosition({c.x, b.wheelY - b.suspensionDistance, c.z});
    *c.model = model.ref();
  }
  auto lights = [&](const char* name, float z, Color color) {
    GameObject& group = engine.createObject(name, car.ref(), false);
    group.setLocalPosition({0, 0, z});
    group.addComponent<Light>().color = color;
    return group.ref();
  };
  controller.headLights = lights("HeadLights", b.chassisSize.z / 2, Color::white());
  controller.breakLights = lights("BreakLights", -b.chassisSize.z / 2, Color::red());
  return controller;
}

S_PedestrainController& buildPedestrian(Engine& engine, const PedestrianSetup& setup) {
  const PedestrianBody& b = setup.body;
  GameObject& figure = engine.createObject(setup.name);
  figure.setPosition(setup.position);
  figure.setRotation(setup.rotation);
  auto& capsule = figure.addComponent<CapsuleCollider>();
  capsule.setRadius(b.radius);
  capsule.setHeight(b.height);
  capsule.setCenter({0, b.height / 2, 0});
  figure.addComponent<Rigidbody>().setMass(b.mass);
  figure.addComponent<Animator>();
  auto& controller = figure.addComponent<S_PedestrainController>();
  controller.path = setup.path;
  controller.startNode = setup.startNode;
  controller.Ragdoll = engine.loadResource(kPedestrianRagdoll);
  return controller;
}

}  // namespace pm
