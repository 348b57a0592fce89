#include "platform/shooter/aim.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/character_damage.h"

namespace pm {

PM_DEFINE_COMPONENT(Aim, ::pm::Component, [](auto&) {})

namespace {
constexpr float kDegrees = 57.29578f;

float angleBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * kDegrees;
}

// The hit zone of a character that shots aim for: its first object of that tag.
ObjRef zoneOf(GameObject& character, const std::string& tag) {
  for (ObjRef o : character.engine().findAllWithTag(tag)) {
    if (o->isDescendantOf(character)) return o;
  }
  return {};
}
}  // namespace

Quat rotationBetween(Vec3 from, Vec3 to) {
  Vec3 axis = cross(from, to);
  float w = 1 + dot(from, to);
  if (w < 1e-6f) {  // opposite: half a turn about any axis square to `from`
    Vec3 side = std::abs(from.x) < 0.9f ? cross(from, Vec3::right()) : cross(from, Vec3::up());
    side = side.normalized();
    return {side.x, side.y, side.z, 0};
  }
  return Quat{axis.x, axis.y, axis.z, w}.normalized();
}

std::optional<float> rayEntersBox(Vec3 origin, Vec3 dir, const GameObject& box, Vec3 size, Vec3 center) {
  Quat inv = box.rotation().conjugate();
  Vec3 o = inv.rotate(origin - box.position()) - center, d = inv.rotate(dir);
  float half[3] = {size.x / 2, size.y / 2, size.z / 2}, os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  float near = -1e30f, far = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(ds[i]) < 1e-9f) {
      if (std::abs(os[i]) > half[i]) return std::nullopt;
      continue;
    }
    float a = (-half[i] - os[i]) / ds[i], b = (half[i] - os[i]) / ds[i];
    near = std::max(near, std::min(a, b));
    far = std::min(far, std::max(a, b));
  }
  if (near > far || far < 0) return std::nullopt;
  return std::max(near, 0.0f);
}

Vec3 Aim::origin() const {
  return camera ? camera->position() : gameObject().position();
}

Vec3 Aim::direction() const {
  return camera ? camera->forward() : gameObject().forward();
}

bool Aim::assisting() const {
  return assistScale > 0 && engine().extension<InputState>().pointer() == InputState::Pointer::Touch;
}

Aim::Point Aim::point() const {
  Vec3 from = origin(), dir = direction();
  RaycastOptions options;
  options.ignore = ignore;
  auto hit = engine().extension<PhysicsWorld>().raycast(from, dir, range, options);
  // What the last step still held may be gone since (a hit zone of a robot just killed).
  if (hit && !hit->object) hit.reset();
  Point p{hit ? hit->point : from + dir * range, {}, false};
  if (hit) {
    if (Ref<CharacterDamage> c = hit->object->getComponentInParent<CharacterDamage>(); c && !c->dead)
      p = {hit->point, c->object(), true};
  }
  // A hit zone is no solid: the ray passes it on its way to what it hits.
  float nearest = hit ? hit->distance : range;
  for (Ref<CharacterDamage> c : engine().findObjectsOfType<CharacterDamage>()) {
    if (c->dead || !c->gameObject().activeInHierarchy()) continue;
    ObjRef zone = zoneOf(c->gameObject(), targetTag);
    if (!zone) continue;
    float reach = distance(zone->position(), from);
    // A zone is roughly a man's size: only those the ray could touch are measured exactly.
    if (reach > nearest + 3 || angleBetween(zone->position() - from, dir) * reach / kDegrees > 3) continue;
    Ref<BoxCollider> box = zone->getComponent<BoxCollider>();
    if (!box) continue;
    auto enter = rayEntersBox(from, dir, *zone, box->size(), box->center());
    if (enter && *enter < nearest) {
      nearest = *enter;
      p = {from + dir * *enter, c->object(), true};
    }
  }
  if (p.target || !assisting()) return p;
  return assisted().value_or(p);
}

std::optional<Aim::Point> Aim::assisted() const {
  return nearestInCone(assistCone * std::min(assistScale, 1.5f), assistRange);
}

std::optional<Aim::Point> Aim::nearestInCone(float cone, float reach, const GameObject* keep) const {
  Vec3 from = origin(), dir = direction();
  std::optional<Point> best;
  float bestAngle = cone;
  for (Ref<CharacterDamage> c : engine().findObjectsOfType<CharacterDamage>()) {
    if (c->dead || !c->gameObject().activeInHierarchy()) continue;
    ObjRef zone = zoneOf(c->gameObject(), targetTag);
    if (!zone) continue;
    Vec3 to = zone->position() - from;
    float angle = angleBetween(to, dir);
    const bool kept = &c->gameObject() == keep;
    if (angle > (kept ? cone : bestAngle) || to.length() > reach) continue;
    // In sight: nothing solid between, or only the target's own armour.
    RaycastOptions options;
    options.ignore = ignore;
    auto block = engine().extension<PhysicsWorld>().raycast(from, to.normalized(), to.length(), options);
    if (block && block->object && !block->object->isDescendantOf(c->gameObject())) continue;
    bestAngle = angle;
    best = Point{block ? block->point : zone->position(), c->object(), false};
    if (kept) return best;
  }
  return best;
}

Vec3 Aim::zoneMiddle(GameObject& character) const {
  ObjRef zone = zoneOf(character, targetTag);
  return zone ? zone->position() : character.position();
}

float Aim::steer(float turn, bool moving) const {
  if (!assisting()) return turn;
  std::optional<Point> near = assisted();
  if (!near) {
    Point p = point();
    if (!p.target) return turn;
    near = p;
  }
  turn *= friction;
  if (!moving) return turn;
  // Only the yaw turns: the angle round the up axis from the ray to the target.
  Vec3 dir = direction(), to = near->at - origin();
  dir.y = to.y = 0;
  if (dir.length() < 1e-4f || to.length() < 1e-4f) return turn;
  float error = angleBetween(dir, to) * (cross(dir, to).y >= 0 ? 1.0f : -1.0f);
  return turn + std::clamp(error * adhesion, -maxPull, maxPull);
}

}  // namespace pm
