/*
 * Turns the driver's input into steering, motor and brake values for the wheels at each physics
 * step, then copies the wheels' poses to their visible models each frame. Input comes from the
 * mobile controls when there are any, otherwise straight from the input axes.
 */
#include "platform/vehicle/car_controller.h"

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(CarController, ::pm::Component, [](auto&) {})

void CarController::Start() {
  if (!controls) controls = engine().findObjectOfType<MobileControls>();
}

void CarController::FixedUpdate() {
  float steer = 0, throttle = 0, brake = 0;
  if (MobileControls* c = controls.get()) {
    steer = c->steering();
    throttle = c->throttle();
    brake = c->brake();
    c->spendPresses();
  } else {
    const InputState& in = engine().extension<InputState>();
    steer = in.axis("Horizontal");
    throttle = in.axis("Vertical");
    brake = in.held("Brake") ? 1.0f : 0.0f;
  }
  // Position in the array decides the role: 0 and 1 steer, 2 and 3 drive. With the default limits,
  // steer 0.5 turns the front wheels 15 degrees.
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i].get();
    if (!w) continue;
    bool front = i < 2;
    w->steerAngle = front ? steer * maxSteerAngle : 0;
    w->motorTorque = front ? 0 : throttle * maxMotorTorque;
    w->brakeTorque = brake * maxBrakeTorque;
  }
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
  // Only motion along the car's nose counts, so a sideways slide adds nothing; 10 m/s forward
  // gives 36.
  return dot(body->velocity(), gameObject().forward()) * 3.6f;
}

}  // namespace pm
