#include "platform/render/particles.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"

namespace pm {

PM_DEFINE_COMPONENT(Particles, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(SmokeTrail, ::pm::Component, [](auto&) {})

double Particles::age() const {
  return born_ < 0 ? 0 : std::max(engine().time() - born_ - held_, 0.0);
}

void Particles::hold(double seconds) {
  if (seconds > 0) held_ += seconds;
}

void Particles::Update() {
  if (over_) return;
  if (born_ < 0) {
    born_ = engine().time();
    starts_.clear();
    for (const Puff& p : puffs) {
      Start s;
      if (GameObject* g = p.object.get()) {
        s.position = g->localPosition();
        s.scale = g->localScale();
        s.rotation = g->localRotation();
        s.aboveGround = g->position().y >= 0;
        if (Ref<Renderer> r = g->getComponent<Renderer>()) s.alpha = r->material().color.a;
      }
      starts_.push_back(s);
    }
  }
  const float life = std::max(lifetime, 1e-3f);
  const float t = static_cast<float>(age());
  const float k = std::min(t / life, 1.0f);
  for (size_t i = 0; i < puffs.size(); ++i) {
    const Puff& p = puffs[i];
    GameObject* g = p.object.get();
    if (!g) continue;
    Ref<Renderer> r = g->getComponent<Renderer>();
    if (k >= 1 || k >= p.until) {
      if (r) r->setEnabled(false);
      continue;
    }
    Start& s = starts_[i];
    // What falls comes to rest on the street where it lands instead of sinking through it.
    const float flight = s.landed >= 0 ? s.landed : t;
    Vec3 at = s.position + p.velocity * flight - Vec3{0, 0.5f * p.gravity * flight * flight, 0};
    g->setLocalPosition(at);
    if (p.onGround) {
      Vec3 w = g->position();
      g->setPosition({w.x, 0.02f, w.z});
    } else if (p.gravity > 0 && s.aboveGround && g->position().y < 0.1f) {
      Vec3 w = g->position();
      g->setPosition({w.x, 0.1f, w.z});
      if (s.landed < 0) s.landed = t;
    }
    if (p.spin.length() > 0) {
      g->setLocalRotation(Quat::euler(p.spin.x * flight, p.spin.y * flight, p.spin.z * flight) * s.rotation);
    }
    float grow = std::min(k / std::max(p.growTime, 1e-3f), 1.0f);
    g->setLocalScale(s.scale * (1 + (p.endScale - 1) * grow));
    if (r) {
      float fade = k <= p.fadeFrom ? 1 : 1 - (k - p.fadeFrom) / std::max(p.until - p.fadeFrom, 1e-3f);
      r->material().color.a = s.alpha * std::clamp(fade, 0.0f, 1.0f);
    }
  }
  over_ = k >= 1;
}

void SmokeTrail::Update() {
  const double now = engine().time();
  if (last_ >= 0 && now - last_ < every) return;
  last_ = now;
  GameObject& puff = engine().createObject("Smoke");
  puff.setPosition(gameObject().position());
  MeshRenderer& r = puff.addComponent<MeshRenderer>();
  r.shape = MeshShape::Sphere;
  r.size = Vec3::one() * size;
  r.material().color = color;
  Particles& p = puff.addComponent<Particles>();
  p.lifetime = puffLife;
  p.puffs.push_back({.object = puff.ref(), .velocity = {0, 0.6f, 0}, .endScale = 3.5f, .fadeFrom = 0});
  engine().destroy(puff.ref(), puffLife);
}

}  // namespace pm
