/*
 * Assembles traffic objects from engine components: waypoint paths, cars, pedestrians and the body
 * a pedestrian leaves behind. The car and pedestrian builders copy a setup struct into a new
 * object and hand back its controller, with its path, start node and other references filled in.
 * Paths are laid out first, because those setups refer to them. The tag and the rag-doll template
 * must be on the engine before anything that uses them is built.
 */
#include "traffic/traffic_prefabs.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "traffic/s_waypoint_manager.h"

namespace pm {

void registerTraffic(Engine& engine) {
  engine.registerTag(kTrafficTag);
  // A template already registered under this name is kept, so a caller's own rag-doll takes
  // precedence.
  if (!engine.hasTemplate(kPedestrianRagdoll)) {
    engine.registerTemplate(kPedestrianRagdoll, [](Engine& e) -> GameObject& {
      GameObject& doll = e.createObject("Ragdoll");
      doll.addComponent<Rigidbody>().setMass(PedestrianBody{}.mass);
      // Lying flat on the spot where the figure stood, as one that has been knocked over.
      auto& body = doll.addComponent<BoxCollider>();
      body.setSize({0.5f, 0.3f, PedestrianBody{}.height});
      // Half the 0.3 thickness, so the underside of the box lies at the object's origin, which is
      // ground level for a figure.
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
    // BuildObject appends its node as the last child, so the newest one is at childCount - 1.
    // Points are world positions, whatever the parent's placement.
    path.child(static_cast<long long>(path.childCount()) - 1)->setPosition(p);
  }
  // Runs once all nodes exist, so that the pass sees the complete path.
  S_WayPointManager::AuthoringPass(engine);
  return path;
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
  sensor.setSize(b.sensorSize);
  // With the default body the box spans z 2 to 6, starting right at the bumper (4 / 2 = 2). Its
  // underside is at 0.1 - 0.4 = -0.3, which is 0.55 above the ground at the ride height of 0.85.
  sensor.setCenter(b.sensorCenter);
  sensor.setTrigger(true);
  car.addComponent<AudioSource>();
  car.addComponent<MinimapBlip>().color = {0.8f, 0.8f, 0.8f, 1};
  auto& controller = car.addComponent<S_Traffic_CarController>();
  controller.path = setup.path;
  controller.startNode = setup.startNode;
  controller.SensorTags = setup.sensorTags;
  controller.trafficHorn = setup.horn;
  controller.hitAlarm = setup.alarm;

  struct Corner {
    const char* name;
    float x, z;
    Ref<WheelCollider>* wheel;
    ObjRef* model;
  };
  // Each row points at the controller's own fields, so the loop below fills in its wheel and model
  // references. Left is negative x, the rear negative z.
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
    // The model sits where the wheel hangs at full suspension length: -0.2 - 0.3 = -0.5, one wheel
    // radius (0.35) above the ground at ride height. It is a child of the car, not of the wheel,
    // so the controller has to turn it.
    model.setLocalPosition({c.x, b.wheelY - b.suspensionDistance, c.z});
    *c.model = model.ref();
  }
  // Groups are created inactive; the controller's flash routine switches them on and ends with
  // them off.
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
  // Raised by half the height, so the capsule's bottom is at the origin: 0.9 for a height of 1.8.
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
