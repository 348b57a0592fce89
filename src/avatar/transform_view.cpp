#include "avatar/transform_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/vehicle/vehicle_camera.h"

namespace pm {

PM_DEFINE_COMPONENT(TransformView, ::pm::Component, [](auto&) {})

namespace {
constexpr float kDegrees = 57.29578f;
constexpr double kHoldSeconds = 0.5;
}  // namespace

void TransformView::begin(ObjRef model, Vec3 eye) {
  if (!model) return;
  model_ = model;
  started_ = engine().time();
  const Vec3 centre = model->position() + Vec3{0, lookHeight, 0};
  const Vec3 off = eye - centre;
  fromAngle_ = std::atan2(off.x, off.z);
  fromDistance_ = std::max(std::sqrt(off.x * off.x + off.z * off.z), 0.5f);
  fromHeight_ = off.y;
  // Round the side the sun lights, so the parts are seen in the light rather than their shadow.
  const Vec3 sun = towardsSun();
  const float swing = orbitDegrees / kDegrees;
  auto lit = [&](float a) { return std::sin(a) * sun.x + std::cos(a) * sun.z; };
  turn_ = lit(fromAngle_ + swing) >= lit(fromAngle_ - swing) ? swing : -swing;
  if (Ref<VehicleCamera> arm = getComponent<VehicleCamera>()) arm->setEnabled(false);
  Update();
}

void TransformView::Update() {
  if (!model_) return;
  if (!model_.alive()) return end();
  const float k =
      std::clamp(static_cast<float>((engine().time() - started_) / std::max(duration, 1e-3f)), 0.0f, 1.0f);
  // Slow to start, settling at the end: the change is a moment, never a cut.
  const float e = k * k * (3 - 2 * k);
  const float angle = fromAngle_ + turn_ * e;
  const float distance = fromDistance_ + (closeDistance - fromDistance_) * e;
  const float height = fromHeight_ + (closeHeight - lookHeight - fromHeight_) * e;
  const Vec3 centre = model_->position() + Vec3{0, lookHeight, 0};
  const Vec3 eye = centre + Vec3{std::sin(angle) * distance, height, std::cos(angle) * distance};
  gameObject().setPosition(eye);
  gameObject().setRotation(Quat::lookRotation(centre - eye));
  // It holds the last pose until the new form takes the view (the arm's new target, or another
  // camera), which the transformation does at its end, in this frame or the next.
  Ref<VehicleCamera> arm = getComponent<VehicleCamera>();
  const bool handedOver = arm && arm->target != model_;
  if (handedOver || engine().time() - started_ > duration + kHoldSeconds) end();
}

void TransformView::OnDisable() {
  end();
}

void TransformView::end() {
  if (!model_) return;
  model_ = {};
  if (Ref<VehicleCamera> arm = getComponent<VehicleCamera>()) arm->setEnabled(true);
}

}  // namespace pm
