/*
 * Projects the goal through the frame's camera and emits one arrow icon with a distance label. A
 * goal well inside the screen gets the arrow just above it; otherwise its direction from the
 * centre is stretched or shrunk to meet the inset frame. No state is kept between calls.
 */
#include "kits/minimap/goal_arrow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_style.h"

namespace pm {

PM_DEFINE_COMPONENT(GoalArrow, ::pm::UiWidget, [](auto&) {})

std::string GoalArrow::distanceText(float metres) {
  // Negative, infinite and NaN distances read "0 m"; 12.5 reads "13 m".
  const long m = std::isfinite(metres) ? std::lround(std::max(metres, 0.0f)) : 0;
  return std::to_string(m) + " m";
}

void GoalArrow::layout(const UiView& view, std::vector<UiItem>& out) const {
  const GameObject* g = goal.get();
  const Camera* camera = frameCamera(view.engine);
  // Nothing is drawn without a goal or camera; the size test also protects the aspect division.
  if (!g || !camera || !(view.width > 0 && view.height > 0)) return;
  const GameObject& eye = camera->gameObject();
  const Quat r = eye.rotation();
  const Vec3 point = g->position() + Vec3::up() * aboveGoal;
  const Vec3 rel = point - eye.position();
  const float x = dot(rel, r.right()), y = dot(rel, r.up()), z = dot(rel, r.forward());
  // Cotangent of half the vertical field of view: 60 degrees gives 1.73.
  const float t = 1.0f / std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
  const float aspect = view.width / view.height;

  // Screen offsets from the centre as shares of the half-size, +y up.
  float sx = 0, sy = 0;
  bool onScreen = false;
  if (z > 0.1f) {
    sx = x * t / aspect / z;
    sy = y * t / z;
    onScreen = std::abs(sx) < 1 - inset && std::abs(sy) < 1 - inset;
  } else {
    // Behind the camera: the way round to it, along its side.
    sx = x;
    // Only the direction matters here. Dropping upward offsets keeps the arrow in the lower half;
    // a goal straight behind points down.
    sy = std::min(y, 0.0f);
    if (std::abs(sx) < 1e-3f && std::abs(sy) < 1e-3f) sy = -1;
  }
  const float hw = view.width / 2, hh = view.height / 2;
  float px = 0, py = 0, turn = 180;  // an on-screen arrow points down at the goal
  if (onScreen) {
    px = sx * hw;
    py = -sy * hh - size * view.scale * 0.6f;
  } else {
    const float dx = sx * hw, dy = -sy * hh;
    // The side reached first decides. With a half-width of 960, an offset of 1920 straight right
    // shrinks to 787, or 0.82 of it.
    const float k = std::min((hw * (1 - inset)) / std::max(std::abs(dx), 1e-3f),
                             (hh * (1 - inset)) / std::max(std::abs(dy), 1e-3f));
    px = dx * k;
    py = dy * k;
    turn = std::atan2(dx, -dy) * 180.0f / 3.14159265f;
  }
  UiItem item;
  item.kind = UiItem::Kind::Icon;
  item.object = gameObject().ref();
  item.icon = UiIcon::Arrow;
  item.turn = turn;
  const float s = size * view.scale;
  item.rect = {hw + px - s / 2, hh + py - s / 2, s, s};
  const GameObject* from = map ? map->target.get() : nullptr;
  const Vec3 start = from ? from->position() : eye.position();
  // Horizontal distance only, from the camera if the map has no target.
  Vec3 apart = g->position() - start;
  apart.y = 0;
  item.text = distanceText(apart.length());
  item.textSize = 22 * view.scale;
  item.color = {1, 0.85f, 0.1f, 1};
  out.push_back(std::move(item));
}

}  // namespace pm
