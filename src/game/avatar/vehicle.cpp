#include "game/avatar/vehicle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/mission/level_managers.h"
#include "kits/vehicle/car_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(Vehicle, ::pm::Component, [](auto&) {})

namespace {
// Overall ratios (gear times final drive) of the five gears: first runs to about 45 km/h on the
// police car's wheels, fifth to over 200.
constexpr std::array<float, 5> kRatio = {18.0f, 11.0f, 7.8f, 6.0f, 4.8f};
// Below this impact (m/s of the car's own change of speed) a touch makes no sound; the level
// rises with its square root, full at kLoudImpact; the medium and heavy crashes start at kMedium
// and kHeavy. Crashes come at most every kCrashGap seconds, so a scrape along a wall is one.
constexpr float kQuietImpact = 1.0f, kLoudImpact = 15.0f, kMedium = 8.0f, kHeavy = 20.0f;
constexpr double kCrashGap = 0.5;
}  // namespace

void Gearbox::step(float wheelRpm, float throttle) {
  const float wheel = std::abs(std::isfinite(wheelRpm) ? wheelRpm : 0.0f);
  const float gas = std::clamp(std::isfinite(throttle) ? throttle : 0.0f, 0.0f, 1.0f);
  if (gear + 1 < static_cast<int>(kRatio.size()) && wheel * kRatio[static_cast<size_t>(gear)] > kShiftUp)
    ++gear;
  while (gear > 0 && wheel * kRatio[static_cast<size_t>(gear)] < kShiftDown) --gear;
  float driven = wheel * kRatio[static_cast<size_t>(gear)];
  // In first at walking pace the clutch slips: the throttle revs the engine over the wheels.
  float slipping = gear == 0 ? kIdle + 2600 * gas * std::max(0.0f, 1 - driven / kShiftUp) : 0.0f;
  rpm = std::clamp(std::max({kIdle, driven, slipping}), kIdle, kMax);
}

void Vehicle::Start() {
  lm = engine().findObjectOfType<LevelManagers>();
}

void Vehicle::Update() {
  Vec3 seat = gameObject().child(0)->position();
  FPS->setPosition(seat);
  FPS->child(1)->setPosition(seat);
  driveSound();
}

void Vehicle::driveSound() {
  EngineNote* note = engineNote.get();
  Ref<CarController> car = getComponent<CarController>();
  if (!note || !car) return;
  float wheelRpm = 0, driven = 0;
  for (size_t i = 2; i < car->wheels.size(); ++i) {  // the rear pair drives
    if (WheelCollider* w = car->wheels[i].get()) {
      wheelRpm += std::abs(w->rpm());
      ++driven;
    }
  }
  if (driven > 0) wheelRpm /= driven;
  float throttle = 0, brake = 0, steer = 0;
  if (MobileControls* c = car->controls.get()) {
    throttle = std::abs(c->throttle());
    brake = c->brake();
    steer = std::abs(c->steering());
  }
  gearbox.step(wheelRpm, throttle);
  note->rpm = gearbox.rpm;
  note->load = throttle;

  // Tyres squeal when braking hard from speed, or sliding sideways in a sharp turn.
  float kmh = std::abs(car->speedKmh());
  float sideways = 0;
  if (Ref<Rigidbody> body = getComponent<Rigidbody>())
    sideways = std::abs(dot(body->velocity(), gameObject().right()));
  float braking = brake * std::clamp((kmh - 15) / 35, 0.0f, 1.0f);
  float turning = std::max(std::clamp((sideways - 1.5f) / 4, 0.0f, 1.0f),
                           steer * std::clamp((kmh - 45) / 40, 0.0f, 1.0f));
  note->slip = std::max(braking, turning);
}

void Vehicle::OnCollisionEnter(const Collision& collision) {
  // The impulse per unit of the car's mass: the full closing speed against something fixed, less
  // against a body lighter than the car, which gives way.
  float speed = collision.relativeVelocity.length();
  Ref<Rigidbody> mine = getComponent<Rigidbody>();
  Ref<Rigidbody> theirs = collision.other ? collision.other->getComponent<Rigidbody>() : Ref<Rigidbody>{};
  if (mine && theirs && !theirs->isKinematic() && theirs->mass() > 0)
    speed *= std::min(1.0f, 2 * theirs->mass() / (mine->mass() + theirs->mass()));
  const double now = engine().time();
  if (!bodySound || !(speed > kQuietImpact) || now - lastCrash_ < kCrashGap) return;
  const size_t weight = speed >= kHeavy ? 2 : speed >= kMedium ? 1 : 0;
  if (!crashes[weight]) return;
  lastCrash_ = now;
  bodySound->PlayOneShot(crashes[weight], std::clamp(std::sqrt(speed / kLoudImpact), 0.2f, 1.0f));
}

void Vehicle::OnTriggerEnter(const Contact& contact) {
  if (!contact.other->compareTag("L1_Complete")) return;
  log("complete");
  Ref<Rigidbody> body = getComponent<Rigidbody>();
  if (!body) throw SceneError("the car has no rigid body");
  body->setKinematic(true);
  lm->onComplete();
}

}  // namespace pm
