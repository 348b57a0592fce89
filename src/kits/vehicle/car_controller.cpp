#include "kits/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(CarController, ::pm::Component, [](auto&) {})

namespace {
// Moved less than this while asked to move: the car is not getting anywhere.
constexpr float kStuckRadius = 1.0f;
// How much open space a place to set the car back needs around the way to it, and how far it goes.
constexpr float kRoomNeeded = 7.0f, kSetBack = 4.0f;

float approach(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
}  // namespace

void CarController::Start() {
  if (!controls) controls = engine().findObjectOfType<MobileControls>();
  for (size_t i = 2; i < wheels.size(); ++i) {
    if (WheelCollider* w = wheels[i].get()) rearGrip_[i - 2] = w->friction;
  }
}

CarController::Pedals CarController::read() const {
  Pedals p;
  float throttle = 0;
  if (MobileControls* c = controls.get()) {
    p.steer = c->steering();
    throttle = c->throttle();
    p.brake = c->brake();
    p.handbrake = c->handbrake();
  } else {
    const InputState& in = engine().extension<InputState>();
    p.steer = std::clamp(in.axis("Horizontal"), -1.0f, 1.0f);
    throttle = std::clamp(in.axis("Vertical"), -1.0f, 1.0f);
    p.brake = in.held("Brake") ? 1.0f : 0.0f;
    p.handbrake = in.held("Handbrake");
  }
  // Down on the keyboard is the brake pedal: it stops the car, then backs it up.
  p.throttle = std::max(throttle, 0.0f);
  p.brake = std::max(p.brake, -std::min(throttle, 0.0f));
  return p;
}

float CarController::steerLock(float speed) const {
  const float k = std::abs(speed) / std::max(steerHalfSpeed, 0.1f);
  return maxSteerAngle * (topSpeedSteerShare + (1 - topSpeedSteerShare) / (1 + k * k));
}

void CarController::FixedUpdate() {
  const float dt = static_cast<float>(Engine::kFixedStep);
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  const float mass = body ? body->mass() : 1000;
  const float v = body ? dot(body->velocity(), gameObject().forward()) : 0;
  const Pedals p = read();
  if (MobileControls* c = controls.get()) c->spendPresses();  // taps let go are now used

  // The brake pedal at a standstill backs the car up; gas (or speed forward) ends that.
  if (!reversing_ && p.brake > 0 && p.throttle == 0 && v < standstill) reversing_ = true;
  if (reversing_ && ((p.throttle > 0 && v > -standstill) || v > standstill)) reversing_ = false;
  const float forwardGas = reversing_ ? 0 : p.throttle;
  const float reverseGas = reversing_ ? p.brake : 0;
  const float braking = reversing_ ? p.throttle : p.brake;

  const float top = topSpeedKmh / 3.6f, reverseTop = reverseTopSpeedKmh / 3.6f;
  // Total drive force at the rear wheels: its fall-off towards top speed is the car's character.
  float drive = 0;
  if (forwardGas > 0) {
    const float share = v > 0 ? std::max(0.0f, 1 - (v / top) * (v / top)) : 1.0f;
    drive = mass * launchAcceleration * forwardGas * share;
  } else if (reverseGas > 0) {
    const float share = v < 0 ? std::max(0.0f, 1 - (v / reverseTop) * (v / reverseTop)) : 1.0f;
    drive = -mass * reverseAcceleration * reverseGas * share;
  }
  // Total resisting force on all four wheels: the brakes, or rolling resistance and drag.
  float resist = 0;
  if (braking > 0) {
    resist = mass * brakeDeceleration * braking;
  } else if (drive == 0) {
    resist = mass * (rollingResistance + dragAtTopSpeed * (v / top) * (v / top));
  }

  // Steering eases towards the stick, and faster back to the middle.
  const bool centring = std::abs(p.steer) < std::abs(steer_) || p.steer * steer_ < 0;
  steer_ = approach(steer_, p.steer, (centring ? centreRate : steerRate) * dt);
  const float angle = steer_ * steerLock(v);

  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i].get();
    if (!w) continue;
    const bool front = i < 2;
    const float r = std::max(w->radius, 0.01f);
    w->steerAngle = front ? angle : 0;
    w->motorTorque = front ? 0 : drive / 2 * r;
    w->brakeTorque = drive != 0 && !front ? 0 : resist / 4 * r;
    if (!front) {
      const float grip = rearGrip_[i - 2];
      w->friction = p.handbrake ? grip * handbrakeGrip : grip;
      if (p.handbrake) {
        w->motorTorque = 0;
        w->brakeTorque = mass * brakeDeceleration * r;
      }
    }
  }
  if (body && !body->isKinematic()) watchStuck(p, v, dt);
}

void CarController::watchStuck(const Pedals& p, float speed, float dt) {
  GameObject& self = gameObject();
  const Vec3 at = self.position();
  const bool asked = p.throttle > 0.1f || p.brake > 0.1f;
  if (!asked || distance(at, stuckAt_) > kStuckRadius || std::abs(speed) > 2) {
    stuckAt_ = at;
    stuckFor_ = 0;
  } else {
    stuckFor_ += dt;
  }
  flippedFor_ = self.up().y < 0.3f ? flippedFor_ + dt : 0;
  if (stuckFor_ > recoverAfter || flippedFor_ > recoverAfter) recover();
}

// Upright, at rest, a few metres from where it stuck: behind it if there is room, else to a
// side, else ahead.
void CarController::recover() {
  GameObject& self = gameObject();
  PhysicsWorld& world = engine().extension<PhysicsWorld>();
  RaycastOptions mine;
  mine.ignore = self.ref();
  Vec3 ahead = self.forward();
  ahead.y = 0;
  if (ahead.length() < 0.1f) ahead = Vec3::forward();
  ahead = ahead.normalized();
  const Vec3 side = cross(Vec3::up(), ahead);
  const Vec3 from = self.position();
  Vec3 to = from;
  for (Vec3 way : {ahead * -1.0f, side, side * -1.0f, ahead}) {
    if (!world.raycast(from, way, kRoomNeeded, mine)) {
      to = from + way * kSetBack;
      break;
    }
  }
  // On the ground there, at the height the car rides at.
  const float ride = from.y;
  if (auto ground = world.raycast(to + Vec3::up() * 3, Vec3{0, -1, 0}, 10, mine)) {
    to.y = ground->point.y + std::max(ride - ground->point.y, 0.9f);
  }
  self.setPosition(to);
  self.setRotation(Quat::lookRotation(ahead));
  if (Ref<Rigidbody> body = getComponent<Rigidbody>()) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
  steer_ = 0;
  reversing_ = false;
  stuckFor_ = flippedFor_ = 0;
  stuckAt_ = to;
  ++recoveries_;
  log("car set back on the road");
}

void CarController::Update() {
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i].get();
    GameObject* model = wheelModels[i].get();
    if (!w || !model) continue;
    Vec3 p;
    Quat q;
    w->getWorldPose(p, q);
    model->setPosition(p);
    model->setRotation(q);
  }
}

float CarController::speedKmh() const {
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  if (!body) return 0;
  return dot(body->velocity(), gameObject().forward()) * 3.6f;
}

}  // namespace pm
