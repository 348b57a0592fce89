#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace pm {

PM_DEFINE_COMPONENT(Collider, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(BoxCollider, ::pm::Collider, [](auto&) {})
PM_DEFINE_COMPONENT(SphereCollider, ::pm::Collider, [](auto&) {})
PM_DEFINE_COMPONENT(CapsuleCollider, ::pm::Collider, [](auto&) {})

namespace {
constexpr float kMinSize = 1e-3f;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

Collider::~Collider() {
  if (world_) world_->colliderOff(*this);
}

void Collider::OnEnable() {
  world_ = &engine().extension<PhysicsWorld>();
  world_->colliderOn(*this);
}

void Collider::OnDisable() {
  if (world_) world_->colliderOff(*this);
}

void Collider::shapeChanged() {
  if (!world_ || state_ == State::Off) return;
  world_->colliderOff(*this);
  world_->colliderOn(*this);
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::setTrigger(bool on) {
  if (on == trigger_) return;
  trigger_ = on;
  shapeChanged();
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
  return state_ == State::Attached && body_ ? body_->self<Rigidbody>() : Ref<Rigidbody>();
}

// ---- box

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
  btVector3 half(std::max(std::fabs(size_.x * scale.x) * 0.5f, kMinSize),
                 std::max(std::fabs(size_.y * scale.y) * 0.5f, kMinSize),
                 std::max(std::fabs(size_.z * scale.z) * 0.5f, kMinSize));
  auto box = std::make_unique<btBoxShape>(half);
  // Bullet keeps a box's outer size and rounds its corners by the margin; thin boxes need a thin one.
  float smallest = std::min({half.x(), half.y(), half.z()});
  box->setMargin(std::min(0.04f, 0.2f * smallest));
  return box;
}

float BoxCollider::volume(Vec3 scale) const {
  return std::fabs(size_.x * scale.x * size_.y * scale.y * size_.z * scale.z);
}

// ---- sphere

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
  float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * s, kMinSize));
}

float SphereCollider::volume(Vec3 scale) const {
  float r = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
  return 4.0f / 3.0f * kPi * r * r * r;
}

// ---- capsule

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
  float r = std::max(std::fabs(radius_) * std::max(scale.x, scale.z), kMinSize);
  float cylinder = std::max(std::fabs(height_) * scale.y - 2 * r, 0.0f);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::volume(Vec3 scale) const {
  float r = std::fabs(radius_) * std::max(scale.x, scale.z);
  float cylinder = std::max(std::fabs(height_) * scale.y - 2 * r, 0.0f);
  return kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace pm
