/*
 * Puts paths, cars, pedestrians and their rag doll together from engine objects and components. A
 * scene first lays out a path, often from the points of a rounded loop, then passes the path and a
 * start node in a setup; the car and pedestrian builders copy these into the controller they
 * return, along with references to the child objects they have just made. The walking figure and
 * the rag doll are dressed by one shared helper, so their parts carry the same names and the
 * colours can later be matched by name. Builds and colours are computed from the position, so no
 * random state is involved.
 */
#include "game/traffic/traffic_prefabs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/traffic/fall_over.h"
#include "game/traffic/s_waypoint_manager.h"
#include "kits/minimap/minimap.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/walk_cycle.h"

namespace pm {

namespace {
// A shape drawn on a child of `parent`, so the parent's own transform (a spinning wheel, a walking
// figure) carries it.
GameObject& part(Engine& e, const char* name, ObjRef parent, MeshShape shape, Vec3 size, Color color,
                 Vec3 at = {}, Quat rotation = {}) {
  return makeShape(e, name, parent, shape, size, color, at, rotation);
}

// A person's drawn parts on `figure` (its origin at the feet): the body over two legs and two
// arms, each hung from a pivot (left, then right), and the head.
struct FigureParts {
  ObjRef hips[2], shoulders[2];
};
// All measures are shares of the body's height and radius, with the feet at y = 0. At a height of
// 1.8 the hips are at 0.81 and the legs 0.81 long, so they just reach the ground. Each limb is
// centred half its length below its pivot, so turning the pivot swings it from the hip or shoulder
// and not about its middle.
FigureParts dressFigure(Engine& engine, GameObject& figure, const PedestrianBody& b, Color shirt,
                        Color trousers) {
  FigureParts parts;
  part(engine, "Figure", figure.ref(), MeshShape::Capsule, {2 * b.radius, b.height * 0.45f, 1.4f * b.radius},
       shirt, {0, b.height * 0.64f, 0});
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    GameObject& hip = engine.createObject(i == 0 ? "HipL" : "HipR", figure.ref());
    hip.setLocalPosition({side * b.radius * 0.45f, b.height * 0.45f, 0});
    part(engine, "Leg", hip.ref(), MeshShape::Box, {b.radius * 0.7f, b.height * 0.45f, b.radius * 0.8f},
         trousers, {0, -b.height * 0.225f, 0});
    parts.hips[i] = hip.ref();
    GameObject& shoulder = engine.createObject(i == 0 ? "ShoulderL" : "ShoulderR", figure.ref());
    shoulder.setLocalPosition({side * b.radius * 1.2f, b.height * 0.8f, 0});
    part(engine, "Arm", shoulder.ref(), MeshShape::Box, {b.radius * 0.45f, b.height * 0.36f, b.radius * 0.5f},
         shirt, {0, -b.height * 0.18f, 0});
    parts.shoulders[i] = shoulder.ref();
  }
  part(engine, "Head", figure.ref(), MeshShape::Sphere, Vec3::one() * (b.radius * 1.1f),
       {0.9f, 0.75f, 0.6f, 1}, {0, b.height - b.radius * 0.55f, 0});
  return parts;
}

// The same place gets the same colour on every run.
Color pick(Vec3 at, std::initializer_list<Color> palette) {
  // Height is ignored. At (10, 0, 4) the sum is 70 + 52 = 122, which picks entry 2 of a palette of
  // five. The absolute value is taken before the cast so that negative positions give a small
  // index too. The palette must not be empty, as its size is the divisor.
  auto k = static_cast<size_t>(std::abs(std::lround(at.x * 7 + at.z * 13)));
  return palette.begin()[k % palette.size()];
}
}  // namespace

GameObject& buildPedestrianRagdoll(Engine& engine) {
  GameObject& doll = engine.createObject("Ragdoll");
  doll.addComponent<Rigidbody>().setMass(PedestrianBody{}.mass);
  // Lying flat on the spot where the figure stood, as one that has been knocked over.
  auto& body = doll.addComponent<BoxCollider>();
  // The box is 0.3 high and centred at 0.15, so its underside is level with the doll's origin and
  // it rests on the ground when the origin is put there.
  body.setSize({0.5f, 0.3f, PedestrianBody{}.height});
  body.setCenter({0, 0.15f, 0});
  // What is drawn is the figure itself, standing at first, which then falls over along the doll.
  GameObject& figure = engine.createObject("Fallen", doll.ref());
  FallOver& fall = doll.addComponent<FallOver>();
  fall.figure = figure.ref();
  fall.length = PedestrianBody{}.height;
  const FigureParts parts =
      dressFigure(engine, figure, PedestrianBody{}, {0.35f, 0.3f, 0.5f, 1}, {0.2f, 0.2f, 0.25f, 1});
  // The pivots go over in the order left, right, as dressFigure fills them.
  fall.arms = {parts.shoulders[0], parts.shoulders[1]};
  fall.legs = {parts.hips[0], parts.hips[1]};
  return doll;
}

// Parts are paired by object name, which works because dressFigure names them on both sides. "Leg"
// and "Arm" each occur twice; the first match is taken for both, which is enough since a pair
// shares one colour. A part with no namesake keeps the colour it has.
void dressRagdollLike(GameObject& doll, const GameObject& figure) {
  const std::vector<Ref<Renderer>> clothes = figure.getComponentsInChildren<Renderer>();
  for (const Ref<Renderer>& part : doll.getComponentsInChildren<Renderer>()) {
    for (const Ref<Renderer>& worn : clothes) {
      if (worn->gameObject().name() != part->gameObject().name()) continue;
      part->material().color = worn->material().color;
      break;
    }
  }
}

GameObject& layOutPath(Engine& engine, std::string name, const std::vector<Vec3>& points, ObjRef parent) {
  GameObject& path = engine.createObject(std::move(name), parent);
  auto& manager = path.addComponent<S_WayPointManager>();
  for (const Vec3& p : points) {
    manager.BuildObject();
    // BuildObject appends, so the last child is the node just made. Its world position is set, so
    // a moved or turned parent does not shift the points.
    path.child(static_cast<long long>(path.childCount()) - 1)->setPosition(p);
  }
  // Runs after the loop, when all the nodes exist: a start node is recognised by the number in its
  // name, so the path is not ready for movers before this pass.
  S_WayPointManager::AuthoringPass(engine);
  return path;
}

std::vector<Vec3> roundedLoop(const std::vector<Vec3>& corners, float radius, int perCorner) {
  std::vector<Vec3> loop;
  const size_t n = corners.size();
  // At least one step, so the division below is never by zero; a perCorner of 1 still gives two
  // nodes.
  const int steps = std::max(perCorner, 2) - 1;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 c = corners[i];
    // Adding n before taking 1 keeps the unsigned index from wrapping at the first corner, whose
    // predecessor is the last one.
    const Vec3 in = (corners[(i + n - 1) % n] - c).normalized() * radius;
    const Vec3 out = (corners[(i + 1) % n] - c).normalized() * radius;
    // With radius 2, a corner at the origin, the previous one towards -x and the next towards +z,
    // the centre is (-2, 0, 2). The nodes then run from (-2, 0, 0) at angle 0 to (0, 0, 2) at 90
    // degrees. The arc is circular only where the sides meet at a right angle, and the radius must
    // stay under half the shortest side or neighbouring arcs overlap.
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

// The default car at 30 km/h gets about 7.1 units; at 15 km/h the stop plus one is only 2.5, so
// the minimum of 4 applies.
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
  // Sized from the same speed and torque that the controller gets below. Code that later raises
  // maxSpeed or lowers maxBreakTorque on the controller must resize the sensor as well, or the car
  // will see obstacles too late to stop.
  const float reach = b.sensorReach(setup.maxSpeed, setup.maxBreakTorque);
  sensor.setSize(b.sensorSize(reach));
  sensor.setCenter(b.sensorCenter(reach));
  sensor.setTrigger(true);
  car.addComponent<AudioSource>().spatial = true;
  car.addComponent<MinimapBlip>().color = {0.8f, 0.8f, 0.8f, 1};
  auto& controller = car.addComponent<S_Traffic_CarController>();
  controller.path = setup.path;
  controller.startNode = setup.startNode;
  controller.SensorTags = setup.sensorTags;
  controller.maxSpeed = setup.maxSpeed;
  controller.maxBreakTorque = setup.maxBreakTorque;
  controller.trafficHorn = setup.horn;
  controller.hitAlarm = setup.alarm;

  // Each row points at the controller's own fields, so one loop both builds a wheel and stores its
  // references in the right place.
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
    // The model sits where the wheel's centre is with the suspension at rest: 0.5 below the origin
    // by default, which at a ride height of 0.85 is one wheel radius above the ground.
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
  // Amber lamps at the four corners, lit together.
  const Color amber{1, 0.62f, 0.1f, 1};
  controller.hazardLights = lights("HazardLights", 0, amber);
  controller.hazardLights->getComponent<Light>()->range = 6;
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 1.0f}) {
      // The lamps are children of the hazard group, so switching that one object shows or hides
      // them together with its light.
      part(engine, "Hazard", controller.hazardLights, MeshShape::Box, {0.22f, 0.12f, 0.08f}, amber,
           {x * (b.chassisSize.x / 2 - 0.15f), b.chassisSize.y * 0.3f, z * (b.chassisSize.z / 2 + 0.02f)})
          .getComponent<MeshRenderer>()
          ->material()
          .surface = Surface::Glow;
    }
  }

  // The body and its cabin, in one of three builds: a saloon, a van or a taxi with its roof sign;
  // then a tyre on each wheel model (which the controller turns). The same place gets the same
  // car on every run.
  const Vec3 c = b.chassisSize;
  const Color glass{0.15f, 0.18f, 0.22f, 1};
  // 0 is the saloon, 1 the van and 2 the taxi: at (10, 0, 4) the sum is 50, and 50 % 3 = 2 makes a
  // taxi. The chassis collider has the same size whichever is drawn.
  const auto build = static_cast<int>(std::abs(std::lround(setup.position.x * 3 + setup.position.z * 5))) % 3;
  if (build == 1) {
    const Color paint =
        pick(setup.position,
             {{0.957f, 0.965f, 0.980f, 1}, {0.298f, 0.725f, 0.267f, 1}, {0.180f, 0.525f, 0.671f, 1}});
    // The shift of 0.8 heights keeps the van's underside level with the chassis. Its front face
    // ends up at 0.55 - 0.04 = 0.51 of the length, which is where the windscreen below is centred;
    // change these together.
    part(engine, "CarBody", car.ref(), MeshShape::Box, {c.x * 1.05f, c.y * 2.6f, c.z * 1.1f}, paint,
         {0, c.y * 0.8f, -c.z * 0.04f});
    part(engine, "Cabin", car.ref(), MeshShape::Box, {c.x * 0.95f, c.y * 0.7f, 0.08f}, glass,
         {0, c.y * 1.3f, c.z * 0.51f});
  } else {
    const Color paint = build == 2 ? Color{0.969f, 0.776f, 0, 1}
                                   : pick(setup.position, {{0.949f, 0.757f, 0.306f, 1},
                                                           {0.894f, 0.341f, 0.180f, 1},
                                                           {0.298f, 0.725f, 0.267f, 1},
                                                           {0.957f, 0.965f, 0.980f, 1},
                                                           {0.180f, 0.525f, 0.671f, 1},
                                                           {0.490f, 0.357f, 0.651f, 1}});
    part(engine, "CarBody", car.ref(), MeshShape::Box, c, paint);
    part(engine, "Cabin", car.ref(), MeshShape::Box, {c.x * 0.85f, c.y * 0.8f, c.z * 0.45f}, glass,
         {0, c.y * 0.85f, -c.z * 0.08f});
    if (build == 2) {
      GameObject& sign = part(engine, "TaxiSign", car.ref(), MeshShape::Box, {0.6f, 0.22f, 0.3f},
                              {1, 0.95f, 0.7f, 1}, {0, c.y * 1.37f, -c.z * 0.08f});
      sign.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
    }
  }
  for (ObjRef* model :
       {&controller.wheel_FL, &controller.wheel_FR, &controller.wheel_BL, &controller.wheel_BR}) {
    // The cylinder's axis is its local y, so a quarter turn about z lays it along the axle. Being
    // a child of the wheel model, the tyre keeps this turn while the model spins.
    part(engine, "Tyre", *model, MeshShape::Cylinder, {2 * b.wheelRadius, 0.25f, 2 * b.wheelRadius},
         {0.08f, 0.08f, 0.08f, 1}, {}, Quat::euler(0, 0, 90));
  }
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
  const Color shirt = pick(setup.position, {{0.8f, 0.3f, 0.2f, 1},
                                            {0.2f, 0.5f, 0.8f, 1},
                                            {0.9f, 0.8f, 0.3f, 1},
                                            {0.3f, 0.6f, 0.3f, 1},
                                            {0.6f, 0.3f, 0.6f, 1}});
  // Scaling the position changes the sum, so the trousers do not simply follow the shirt's choice.
  const Color trousers = pick(setup.position * 3.0f, {{0.18f, 0.22f, 0.35f, 1},
                                                      {0.25f, 0.25f, 0.27f, 1},
                                                      {0.45f, 0.38f, 0.28f, 1},
                                                      {0.12f, 0.12f, 0.14f, 1}});
  const FigureParts parts = dressFigure(engine, figure, b, shirt, trousers);
  // The walk cycle swings the legs and arms, each side opposite the other.
  WalkCycle& walk = figure.addComponent<WalkCycle>();
  for (int i = 0; i < 2; ++i) {
    // The left leg and right arm swing in step, half a cycle away from the right leg and left arm.
    const float phase = i == 0 ? 0.0f : 3.1416f;
    walk.limbs.push_back({parts.hips[i], phase, 28});
    walk.limbs.push_back({parts.shoulders[i], phase + 3.1416f, 24});
  }
  auto& controller = figure.addComponent<S_PedestrainController>();
  controller.path = setup.path;
  controller.startNode = setup.startNode;
  controller.Ragdoll = engine.loadResource(kPedestrianRagdoll);
  return controller;
}

}  // namespace pm
