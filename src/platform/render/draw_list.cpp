#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/camera_shake.h"
#include "platform/render/light.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace pm {

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k)
        s += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(c * 4 + k)];
      r[static_cast<size_t>(c * 4 + row)] = s;
    }
  return r;
}

// Keeps +z in front of the camera: the scenes are left-handed.
Mat4 perspectiveMatrix(float fovDeg, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovDeg * 3.14159265f / 360.0f);
  Mat4 m{};
  m[0] = t / aspect;
  m[5] = t;
  m[10] = (f + n) / (f - n);
  m[11] = 1;
  m[14] = -2 * f * n / (f - n);
  return m;
}

Mat4 viewMatrix(Vec3 eye, Quat rot) {
  Vec3 r = rot.right(), u = rot.up(), f = rot.forward();
  return {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0, -dot(r, eye), -dot(u, eye), -dot(f, eye), 1};
}

std::string objectPath(const GameObject& g) {
  std::vector<const GameObject*> chain;
  size_t length = 0;
  for (const GameObject* a = &g; a; a = a->parent().get()) {
    chain.push_back(a);
    length += a->name().size() + 1;
  }
  std::string p;
  p.reserve(length);
  for (auto a = chain.rbegin(); a != chain.rend(); ++a) {
    if (!p.empty() || a != chain.rbegin()) p += '/';
    p += (*a)->name();
  }
  return p;
}

const Camera* frameCamera(const Engine& engine) {
  const Camera* best = nullptr;
  for (const Component* c : engine.componentsOf<Camera>()) {
    auto* k = static_cast<const Camera*>(c);
    if (!k->enabled() || !k->gameObject().activeInHierarchy()) continue;
    if (k->main) return k;
    if (!best || k->depth > best->depth) best = k;
  }
  return best;
}

Vec3 towardsSun() {
  return Vec3{0.5f, 0.7071f, -0.5f}.normalized();
}
Color sunColor() {
  return {1, 0.96f, 0.88f, 1};
}

// The scenes' transforms are rotations and scales, so the box's axes are taken as square to each other.
float distanceToBox(const Mat4& world, Vec3 p) {
  Vec3 d{p.x - world[12], p.y - world[13], p.z - world[14]};
  float outside = 0;
  for (int k = 0; k < 3; ++k) {
    Vec3 axis{world[static_cast<size_t>(4 * k)], world[static_cast<size_t>(4 * k + 1)],
              world[static_cast<size_t>(4 * k + 2)]};
    float len = axis.length();
    if (len < 1e-9f) continue;
    float along = std::abs(dot(d, axis)) / len - 0.5f * len;
    if (along > 0) outside += along * along;
  }
  return std::sqrt(outside);
}

namespace {

// The poses and paths of the objects above the frame's renderers, each worked out once a list:
// a car's body, wheels and light bar share the work of the car above them.
class Ancestry {
 public:
  Ancestry() { entries_.reserve(256); }

  GameObject::Pose pose(const GameObject& g) {
    const GameObject* par = g.parent().get();
    return g.poseUnder(par ? entries_[entry(*par)].pose : GameObject::Pose{});
  }

  // The same as objectPath.
  std::string path(const GameObject& g) {
    const GameObject* par = g.parent().get();
    if (!par) return g.name();
    const std::string& above = pathOf(*par);
    std::string p;
    p.reserve(above.size() + 1 + g.name().size());
    p += above;
    p += '/';
    p += g.name();
    return p;
  }

 private:
  struct Entry {
    const GameObject* object = nullptr;
    GameObject::Pose pose;
    bool hasPath = false;
    std::string path;
  };

  // Found by the object's slot, which no other live object shares; only parents get an entry.
  size_t entry(const GameObject& g) {
    const size_t slot = g.id().index;
    if (slot < bySlot_.size() && bySlot_[slot] != 0 && entries_[bySlot_[slot] - 1].object == &g)
      return bySlot_[slot] - 1;
    const GameObject* par = g.parent().get();
    const GameObject::Pose pose = g.poseUnder(par ? entries_[entry(*par)].pose : GameObject::Pose{});
    if (slot >= bySlot_.size()) bySlot_.resize(std::max(slot + 1, 2 * bySlot_.size()));
    entries_.push_back({&g, pose, false, {}});
    bySlot_[slot] = static_cast<uint32_t>(entries_.size());
    return entries_.size() - 1;
  }

  const std::string& pathOf(const GameObject& g) {
    size_t i = entry(g);
    if (!entries_[i].hasPath) {
      std::string p = path(g);  // may add entries: index again after
      entries_[i].path = std::move(p);
      entries_[i].hasPath = true;
    }
    return entries_[i].path;
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> bySlot_;  // 1 + the entry's index; 0: none
};

// The object's whole transform (parents' scale included), then the shape's size.
Mat4 model(const GameObject::Pose& pose, Vec3 size) {
  Vec3 o = pose.position;
  Vec3 x = pose.rotation.rotate({pose.scale.x * size.x, 0, 0});
  Vec3 y = pose.rotation.rotate({0, pose.scale.y * size.y, 0});
  Vec3 z = pose.rotation.rotate({0, 0, pose.scale.z * size.z});
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, o.x, o.y, o.z, 1};
}

// The unit box's corners through `mvp`, as a pixel rectangle clipped to the framebuffer. A box
// that reaches behind the eye is taken to cover the screen: cheap, and never too small.
UiRect project(const Mat4& mvp, float width, float height, float nearClip, float farClip) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  int behind = 0, beyond = 0;
  for (int i = 0; i < 8; ++i) {
    float p[3] = {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    float c[4];
    for (int r = 0; r < 4; ++r) {
      c[r] = mvp[static_cast<size_t>(r)] * p[0] + mvp[static_cast<size_t>(4 + r)] * p[1] +
             mvp[static_cast<size_t>(8 + r)] * p[2] + mvp[static_cast<size_t>(12 + r)];
    }
    if (c[3] < nearClip) {
      ++behind;
      continue;
    }
    if (c[3] > farClip) ++beyond;
    float sx = (c[0] / c[3] + 1) * 0.5f * width, sy = (1 - c[1] / c[3]) * 0.5f * height;
    x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
  }
  if (behind == 8 || beyond == 8) return {};
  if (behind > 0) return {0, 0, width, height};
  x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f), x1 = std::min(x1, width), y1 = std::min(y1, height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The unit box of `world` (a general affine transform) seen from its own space: the inverse of
// the 3x3 part, worked out once for all the segments tested against the box.
class BoxSpace {
 public:
  explicit BoxSpace(const Mat4& world) : origin_{world[12], world[13], world[14]} {
    const float a = world[0], b = world[4], c = world[8], d = world[1], e = world[5], f = world[9],
                g = world[2], h = world[6], i = world[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    flat_ = std::abs(det) < 1e-12f;
    if (flat_) return;
    const float inv[9] = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                          (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                          (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    std::copy(inv, inv + 9, inv_);
  }

  // A box squashed flat hides nothing.
  bool flat() const { return flat_; }

  Vec3 local(Vec3 p) const {
    Vec3 q{p.x - origin_.x, p.y - origin_.y, p.z - origin_.z};
    return Vec3{inv_[0] * q.x + inv_[1] * q.y + inv_[2] * q.z, inv_[3] * q.x + inv_[4] * q.y + inv_[5] * q.z,
                inv_[6] * q.x + inv_[7] * q.y + inv_[8] * q.z};
  }

  // Whether the segment between two points of the box's space meets [-0.5, 0.5]^3 (the slabs).
  static bool hits(Vec3 p0, Vec3 p1) {
    const float from[3] = {p0.x, p0.y, p0.z}, dir[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
      if (std::abs(dir[k]) < 1e-9f) {
        if (from[k] < -0.5f || from[k] > 0.5f) return false;
        continue;
      }
      float ta = (-0.5f - from[k]) / dir[k], tb = (0.5f - from[k]) / dir[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  }

 private:
  Vec3 origin_;
  float inv_[9] = {};
  bool flat_ = false;
};

bool inside(const Mat4& world, Vec3 p) {
  BoxSpace box(world);
  if (box.flat()) return false;
  const Vec3 q = box.local(p);
  return BoxSpace::hits(q, q);
}

// An item whose eight corners all lie behind one convex occluder is hidden whole: what a convex
// body hides from a point is itself convex. Only the largest few opaque boxes are tried, so this
// stays a small, fixed cost per item.
void markOccluded(std::vector<DrawItem>& items, Vec3 eye, float screenPixels) {
  constexpr size_t kOccluders = 8;
  std::vector<const DrawItem*> occluders;
  for (const DrawItem& it : items) {
    bool opaque = it.material.color.a >= 1 && !it.material.mainTexture;
    if (it.mesh == MeshShape::Box && opaque && it.pixels >= 0.05f * screenPixels && !inside(it.world, eye)) {
      occluders.push_back(&it);
    }
  }
  std::sort(occluders.begin(), occluders.end(),
            [](const DrawItem* a, const DrawItem* b) { return a->pixels > b->pixels; });
  if (occluders.size() > kOccluders) occluders.resize(kOccluders);
  struct Occluder {
    const DrawItem* item;
    BoxSpace box;
    Vec3 eye;  // in the box's space
  };
  std::vector<Occluder> boxes;
  for (const DrawItem* o : occluders) {
    BoxSpace box(o->world);
    if (!box.flat()) boxes.push_back({o, box, box.local(eye)});
  }
  if (boxes.empty()) return;
  // What a box hides is seen inside its own rectangle on screen (a box reaching behind the eye
  // covers the screen), so an item reaching out of it is not tried; a pixel of slack keeps the
  // rounding of the two ways of looking from ever mattering.
  auto within = [](const UiRect& a, const UiRect& b) {
    return a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 && a.y + a.h <= b.y + b.h + 1;
  };
  for (DrawItem& it : items) {
    Vec3 corners[8];
    bool cornered = false;
    for (const Occluder& o : boxes) {
      if (o.item == &it || !within(it.screen, o.item->screen)) continue;
      if (!cornered) {
        for (int k = 0; k < 8; ++k) {
          Vec3 c{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f};
          corners[k] = {it.world[0] * c.x + it.world[4] * c.y + it.world[8] * c.z + it.world[12],
                        it.world[1] * c.x + it.world[5] * c.y + it.world[9] * c.z + it.world[13],
                        it.world[2] * c.x + it.world[6] * c.y + it.world[10] * c.z + it.world[14]};
        }
        cornered = true;
      }
      bool hidden = true;
      for (int k = 0; k < 8 && hidden; ++k) hidden = BoxSpace::hits(o.eye, o.box.local(corners[k]));
      if (hidden) {
        it.occluded = true;
        break;
      }
    }
  }
}

// The sun's view of the square round the focus, which moves with the eye in steps of a grid of the
// sun's own axes, so that the shadows' edges do not crawl: every map of a multiple of 256 texels
// keeps its texels on the same places of the ground. The square reaches about 80 m ahead of the
// eye.
void placeShadow(DrawList& list) {
  constexpr float kHalfWidth = 45, kAhead = 35, kDepth = 400;
  DrawSun& sun = list.sun;
  Vec3 ahead = list.camera.rotation.forward();
  ahead.y = 0;
  Vec3 focus = list.camera.eye + (ahead.length() > 1e-3f ? ahead.normalized() * kAhead : Vec3{});
  const float step = 2 * kHalfWidth / 256;
  const Quat facing = Quat::lookRotation(sun.towards * -1.0f);
  const Vec3 right = facing.right(), up = facing.up();
  Vec3 snapped = right * (std::round(dot(focus, right) / step) * step) +
                 up * (std::round(dot(focus, up) / step) * step) + sun.towards * dot(focus, sun.towards);
  // Along the sun's rays back down to the ground: the sun sees no difference.
  sun.focus = snapped - sun.towards * (snapped.y / sun.towards.y);
  sun.halfWidth = kHalfWidth;
  Mat4 ortho{};
  ortho[0] = ortho[5] = 1 / kHalfWidth;
  const float nearClip = 1, farClip = kDepth;
  ortho[10] = 2 / (farClip - nearClip);
  ortho[14] = -(farClip + nearClip) / (farClip - nearClip);
  ortho[15] = 1;
  sun.viewProjection = ortho * viewMatrix(sun.focus + sun.towards * (kDepth / 2), facing);
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& it = list.items[i];
    if (it.material.surface == Surface::Glow || it.material.surface == Surface::Street) continue;
    const Mat4& m = it.world;
    // The box's bounding ball in the sun's clip space: an orthographic view keeps it round.
    float radius = 0.5f * std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + m[4] * m[4] + m[5] * m[5] +
                                    m[6] * m[6] + m[8] * m[8] + m[9] * m[9] + m[10] * m[10]);
    const Mat4& v = sun.viewProjection;
    float c[3];
    for (int r = 0; r < 3; ++r) {
      c[r] = v[static_cast<size_t>(r)] * m[12] + v[static_cast<size_t>(4 + r)] * m[13] +
             v[static_cast<size_t>(8 + r)] * m[14] + v[static_cast<size_t>(12 + r)];
    }
    float rx = radius / kHalfWidth, rz = radius * 2 / (farClip - nearClip);
    if (std::abs(c[0]) <= 1 + rx && std::abs(c[1]) <= 1 + rx && std::abs(c[2]) <= 1 + rz)
      sun.casters.push_back(i);
  }
}

void assignLights(DrawList& list) {
  for (DrawItem& it : list.items) {
    for (size_t i = 0; i < list.lights.size() && it.lights.size() < kItemLights; ++i) {
      if (distanceToBox(it.world, list.lights[i].position) < list.lights[i].range) it.lights.push_back(i);
    }
  }
}

}  // namespace

DrawList buildDrawList(const Engine& engine, int width, int height, float uiScale) {
  DrawList list;
  list.width = std::max(width, 1);
  list.height = std::max(height, 1);
  list.uiScale = uiScale > 0 ? uiScale : 1;
  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);

  DrawCamera& cam = list.camera;
  cam.eye = {0, 12, -25};
  cam.rotation = Quat::lookRotation(Vec3{0, 0, 0} - cam.eye);
  if (const Camera* k = frameCamera(engine)) {
    cam.object = k->gameObject().ref();
    cam.eye = k->gameObject().position();
    cam.rotation = k->gameObject().rotation();
    if (CameraShake* shake = engine.findExtension<CameraShake>()) {
      shake->drawnPose(cam.eye, cam.rotation);
      cam.rotation = cam.rotation * shake->offset();
    }
    cam.fieldOfView = k->fieldOfView;
    cam.nearClip = k->nearClip;
    cam.farClip = k->farClip;
  }
  cam.viewProjection = perspectiveMatrix(cam.fieldOfView, w / h, cam.nearClip, cam.farClip) *
                       viewMatrix(cam.eye, cam.rotation);

  for (const Component* c : engine.componentsOf<Light>()) {
    auto* l = static_cast<const Light*>(c);
    if (!l->on() || !l->gameObject().activeInHierarchy()) continue;
    Vec3 at = l->gameObject().position();
    list.lights.push_back({l->gameObject().ref(), at, l->color, l->intensity, std::max(l->range, 0.01f),
                           (at - cam.eye).length()});
  }
  Ancestry above;
  const std::vector<Component*>& renderers = engine.componentsOf<Renderer>();
  list.items.reserve(renderers.size());
  for (size_t i = 0; i < renderers.size(); ++i) {
    // The renderers lie all over the heap, and little else of the frame is in the cache after
    // drawing: ask for the ones a few steps ahead, and their objects, before they are read.
    if (i + 8 < renderers.size()) {
      __builtin_prefetch(renderers[i + 8]);
      __builtin_prefetch(&static_cast<const Renderer*>(renderers[i + 8])->shape);
    }
    if (i + 4 < renderers.size()) {
      auto* ahead = static_cast<const Renderer*>(renderers[i + 4]);
      __builtin_prefetch(&ahead->gameObject());
      __builtin_prefetch(ahead->materials.data());
    }
    auto* r = static_cast<const Renderer*>(renderers[i]);
    const GameObject& g = r->gameObject();
    if (r->shape == MeshShape::None || !r->enabled() || !g.activeInHierarchy()) continue;
    DrawItem item;
    item.world = model(above.pose(g), r->size);
    item.screen = project(cam.viewProjection * item.world, w, h, cam.nearClip, cam.farClip);
    item.pixels = item.screen.w * item.screen.h;
    if (item.pixels < 1) continue;
    item.object = g.ref();
    item.path = above.path(g);
    item.mesh = r->shape;
    item.size = r->size;
    item.material = r->materials.empty() ? Material{} : r->materials.front();
    item.skinned = componentCast<SkinnedMeshRenderer>(r) != nullptr;
    item.scenery = r->scenery;
    item.rough = r->rough;
    list.items.push_back(std::move(item));
  }
  markOccluded(list.items, cam.eye, w * h);
  std::stable_sort(list.lights.begin(), list.lights.end(),
                   [](const DrawLight& a, const DrawLight& b) { return a.distance < b.distance; });
  assignLights(list);

  list.sun.towards = towardsSun();
  list.sun.color = sunColor();
  list.sun.shadows = static_cast<bool>(cam.object);
  if (list.sun.shadows) placeShadow(list);

  if (const DebugDraw* debug = engine.findExtension<DebugDraw>()) list.lines = debug->lines();
  list.ui = layoutUi(engine, static_cast<int>(std::lround(w / list.uiScale)),
                     static_cast<int>(std::lround(h / list.uiScale)));
  return list;
}

bool isDrawn(const DrawList& list, const GameObject& object) {
  auto under = [&](const ObjRef& ref) {
    for (const GameObject* g = ref.get(); g; g = g->parent().get()) {
      if (g == &object) return true;
    }
    return false;
  };
  for (const DrawItem& it : list.items) {
    if (!it.occluded && under(it.object)) return true;
  }
  const UiRect screen{0, 0, static_cast<float>(list.width) / list.uiScale,
                      static_cast<float>(list.height) / list.uiScale};
  for (const UiItem& it : list.ui) {
    float x0 = std::max(it.rect.x, screen.x), y0 = std::max(it.rect.y, screen.y);
    float x1 = std::min(it.rect.x + it.rect.w, screen.w), y1 = std::min(it.rect.y + it.rect.h, screen.h);
    float pixels = (x1 - x0) * (y1 - y0) * list.uiScale * list.uiScale;
    if (x1 > x0 && y1 > y0 && pixels >= 1 && it.color.a > 0 && under(it.object)) return true;
  }
  return false;
}

}  // namespace pm
