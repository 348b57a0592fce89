#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics_fixture.h"
#include "platform/physics/wheel_collider.h"

namespace pm::test {
namespace {

constexpr float kStep = static_cast<float>(Engine::kFixedStep);
constexpr float kRadius = 0.35f;
constexpr float kKmh = 1 / 3.6f;

class WheelColliderCar : public PhysicsTest {
 protected:
  void SetUp() override { ground = &box("Ground", {0, -0.5f, 0}, {400, 1, 2000}); }

  // A 1200 kg patrol car: a hull box and four wheels on child objects.
  GameObject& makeCar(bool bodyFirst = true, Vec3 where = {0, 0.9f, 0}) {
    GameObject& car = engine.createObject("Car");
    car.setPosition(where);
    if (bodyFirst) addBody(car);
    const Vec3 at[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = engine.createObject("Wheel" + std::to_string(i), car.ref());
      w.setLocalPosition(at[i]);
      auto& wheel = w.addComponent<WheelCollider>();
      wheel.radius = kRadius;
      wheel.suspensionDistance = 0.3f;
      wheels.push_back(&wheel);
    }
    return car;
  }
  void addBody(GameObject& car) {
    car.addComponent<Rigidbody>().setMass(1200);
    auto& hull = car.addComponent<BoxCollider>();
    hull.setSize({1.8f, 0.6f, 4.2f});
    hull.setCenter({0, 0.3f, 0});
  }
  void forAll(float motor, float brake) {
    for (WheelCollider* w : wheels) {
      w->motorTorque = motor;
      w->brakeTorque = brake;
    }
  }
  // Speed measured from the car's movement over one physics step.
  float measuredSpeed(GameObject& car) {
    Vec3 before = car.position();
    steps(1);
    return distance(car.position(), before) / kStep;
  }

  float hubHeight(size_t wheel) {
    Vec3 hub;
    Quat spin;
    wheels[wheel]->getWorldPose(hub, spin);
    return hub.y;
  }

  GameObject* ground = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderCar, DrivesPastThirtyUnderTorqueAndStopsUnderBrakes) {
  GameObject& car = makeCar();
  steps(50);  // settle on the springs
  const float rideHeight = car.position().y;
  EXPECT_GT(rideHeight, 0.45f);  // on its wheels, the hull well off the ground
  EXPECT_LT(rideHeight, 0.7f);

  forAll(500, 0);
  float speed = 0;
  int accelerating = 0;
  while (speed <= 30 * kKmh && accelerating < 500) {
    speed = measuredSpeed(car);
    ++accelerating;
  }
  ASSERT_GT(speed, 30 * kKmh) << "after " << accelerating << " steps";
  // 4 × 500 N·m / 0.35 m on 1200 kg is 4.8 m/s²: about 1.8 s to 30 km/h.
  EXPECT_NEAR(accelerating * kStep, 1.8f, 0.4f);
  EXPECT_GT(car.position().z, 5);
  EXPECT_NEAR(car.position().x, 0, 0.1f);
  EXPECT_GT(car.up().y, 0.99f);

  // Wheels spin with the ground speed and ride on the road.
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->rpm(), speed / (2 * std::numbers::pi_v<float> * kRadius) * 60, 0.05f * w->rpm());
    Vec3 hub;
    Quat spin;
    w->getWorldPose(hub, spin);
    EXPECT_NEAR(hub.y, kRadius, 0.03f);
    EXPECT_NEAR(hub.x, w->gameObject().position().x, 0.02f);
    EXPECT_NEAR(hub.z, w->gameObject().position().z, 0.05f);
  }

  // Coasting keeps the speed: stopping below is the brakes' doing.
  forAll(0, 0);
  steps(25);
  EXPECT_GT(measuredSpeed(car), 0.9f * speed);

  forAll(0, 2000);
  const Vec3 brakingAt = car.position();
  int braking = 0;
  while (measuredSpeed(car) > 0.05f && braking < 300) ++braking;
  EXPECT_LT(braking * kStep, 3.0f);
  EXPECT_LT(distance(car.position(), brakingAt), 12.0f);
  EXPECT_GT(car.up().y, 0.98f);
  const Vec3 stopped = car.position();
  steps(50);
  EXPECT_LT(distance(car.position(), stopped), 0.05f);
  for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), 0, 2);

  // Reverse: negative torque drives backwards, and the wheels spin the other way.
  forAll(-400, 0);
  steps(50);
  EXPECT_LT(car.position().z, stopped.z - 1);
  for (WheelCollider* w : wheels) EXPECT_LT(w->rpm(), -20);
}

TEST_F(WheelColliderCar, PositiveSteeringTurnsRight) {
  GameObject& car = makeCar();
  steps(50);
  forAll(300, 0);
  wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
  steps(150);
  EXPECT_GT(car.forward().x, 0.3f);
  EXPECT_GT(car.position().x, 1);
  EXPECT_GT(car.up().y, 0.98f);
  // The steered wheel's axle is turned 15° right of the car's (spin turns about the axle).
  auto yaw = [](Vec3 right) { return std::atan2(-right.z, right.x) * 180 / std::numbers::pi_v<float>; };
  Vec3 hub;
  Quat q;
  wheels[0]->getWorldPose(hub, q);
  EXPECT_NEAR(yaw(q.right()) - yaw(car.right()), 15, 0.5f);
  wheels[2]->getWorldPose(hub, q);
  EXPECT_NEAR(yaw(q.right()) - yaw(car.right()), 0, 0.5f);
}

TEST_F(WheelColliderCar, WheelsMadeBeforeTheBodyJoinItWhenItComes) {
  GameObject& car = makeCar(false);
  steps(5);
  for (WheelCollider* w : wheels) EXPECT_FALSE(w->attachedRigidbody());
  addBody(car);
  steps(60);
  EXPECT_GT(car.position().y, 0.45f);  // standing on its wheels, not on its hull
  for (size_t i = 0; i < wheels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(wheels[i]->attachedRigidbody() == car.getComponent<Rigidbody>());
    EXPECT_TRUE(wheels[i]->isGrounded());
    Vec3 hub;
    Quat q;
    wheels[i]->getWorldPose(hub, q);
    EXPECT_NEAR(hub.x, wheels[i]->gameObject().position().x, 0.02f);
    EXPECT_NEAR(hub.z, wheels[i]->gameObject().position().z, 0.02f);
  }
}

// On a plane ground the wheels meet it analytically; anything else under a wheel (a platform, a
// kerb under one side, a ramp) goes through Bullet's ray test, and the car stands the same on each.
TEST_F(WheelColliderCar, StandsOnAPlaneGroundAsOnABoxAndAKerbOrARampLiftsTheWheelsOverIt) {
  ground->getComponent<BoxCollider>()->setGround(true);
  GameObject& onPlane = makeCar(true, {0, 0.9f, 0});
  box("Platform", {40, 0.5f, 0}, {8, 1, 10});
  GameObject& onBox = makeCar(true, {40, 1.9f, 0});
  box("Kerb", {-41.5f, 0.075f, 0}, {2, 0.15f, 10});  // under the left wheels (x -0.8) only
  GameObject& onKerb = makeCar(true, {-40, 1.0f, 0});
  steps(80);

  const float ride = onPlane.position().y;
  EXPECT_GT(ride, 0.45f);
  EXPECT_LT(ride, 0.7f);
  EXPECT_NEAR(onBox.position().y - 1, ride, 1e-3f);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(wheels[i]->isGrounded());
    EXPECT_TRUE(wheels[4 + i]->isGrounded());
    EXPECT_TRUE(wheels[8 + i]->isGrounded());
    EXPECT_NEAR(hubHeight(i), kRadius, 0.03f);
    EXPECT_NEAR(hubHeight(4 + i) - 1, hubHeight(i), 1e-3f);
  }
  // Kerb-side wheels (0 and 2 are on the left) ride its height higher than the others.
  EXPECT_NEAR(hubHeight(8) - hubHeight(9), 0.15f, 0.02f);
  EXPECT_NEAR(hubHeight(10) - hubHeight(11), 0.15f, 0.02f);
  EXPECT_NEAR(hubHeight(9), kRadius, 0.03f);
  EXPECT_LT(onKerb.right().y, -0.03f);  // leaning away from the kerb

  // Driven at a ramp, a car climbs it: halfway up, its top is 0.6 above the ground.
  box("Ramp", {0, 0, 14}, {6, 1.2f, 10}).setRotation(Quat::euler(-8, 0, 0));
  forAll(400, 0);
  ASSERT_TRUE(stepUntil([&] { return onPlane.position().z > 14; }, 400));
  EXPECT_NEAR(onPlane.position().y, ride + 0.6f, 0.15f) << "up the ramp, not through it";
}

}  // namespace
}  // namespace pm::test
