/*
 * Animates the puffs of an effect and emits smoke puffs behind an object. On its first update
 * Particles records how each puff starts, then sets position, rotation, scale, colour and light
 * from those records and the effect's age, so nothing compounds from frame to frame. Only a
 * landing or bounce rewrites a record, starting a new arc. The records match the puffs by index,
 * so the list must be filled before that first update and not grow afterwards. SmokeTrail spawns
 * objects that each carry a one-puff Particles.
 */
#include "platform/render/particles.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace pm {

PM_DEFINE_COMPONENT(Particles, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(SmokeTrail, ::pm::Component, [](auto&) {})

double Particles::age() const {
  // Held time is subtracted, so a hold longer than the time run so far gives 0 rather than a
  // negative age.
  return born_ < 0 ? 0 : std::max(engine().time() - born_ - held_, 0.0);
}

void Particles::hold(double seconds) {
  if (seconds > 0) held_ += seconds;
}

namespace {
Color mix(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
// Below this upward speed after a bounce a piece lies still instead of hopping on the spot.
constexpr float kRestSpeed = 1.0f;
}  // namespace

// Flies the puff along its arc to its own time `t`; what falls onto the street bounces or lies
// there.
void Particles::move(const Puff& p, Start& s, GameObject& g, float t) {
  // At rest `landed` equals `since`, so flight is 0 and the piece stays at `from`.
  const float flight = (s.landed >= 0 ? s.landed : t) - s.since;
  g.setLocalPosition(s.from + s.velocity * flight - Vec3{0, 0.5f * p.gravity * flight * flight, 0});
  if (p.onGround) {
    Vec3 w = g.position();
    g.setPosition({w.x, 0.02f, w.z});
  } else if (p.gravity > 0 && s.aboveGround && s.landed < 0 && g.position().y < 0.1f) {
    Vec3 w = g.position();
    g.setPosition({w.x, 0.1f, w.z});
    // With gravity 10, upward speed 2 and 1 s of flight this is 8: a bounce of 0.5 sends it up at
    // 4, while 0.1 gives 0.8, below kRestSpeed, and it lies still.
    const float down = p.gravity * flight - s.velocity.y;  // its falling speed as it lands
    if (down * p.bounce < kRestSpeed) {
      s.landed = t;
      s.from = g.localPosition();
      s.since = t;
    } else {
      s.from = g.localPosition();
      s.velocity = {s.velocity.x * 0.5f, down * p.bounce, s.velocity.z * 0.5f};
      s.since = t;
    }
  }
}

void Particles::Update() {
  if (over_) return;
  if (born_ < 0) {
    born_ = engine().time();
    starts_.clear();
    for (const Puff& p : puffs) {
      Start s;
      if (GameObject* g = p.object.get()) {
        s.position = s.from = g->localPosition();
        s.scale = g->localScale();
        s.rotation = g->localRotation();
        s.aboveGround = g->position().y >= 0;
        if (Ref<Renderer> r = g->getComponent<Renderer>()) s.color = r->material().color;
        if (Ref<Light> l = g->getComponent<Light>()) s.intensity = l->intensity;
      }
      s.velocity = p.velocity;
      starts_.push_back(s);
    }
  }
  const float life = std::max(lifetime, 1e-3f);
  const float age = static_cast<float>(this->age());
  for (size_t i = 0; i < puffs.size(); ++i) {
    const Puff& p = puffs[i];
    GameObject* g = p.object.get();
    if (!g) continue;
    Ref<Renderer> r = g->getComponent<Renderer>();
    Ref<Light> light = g->getComponent<Light>();
    const float t = age - p.delay;
    const float k = std::min(t / life, 1.0f);
    Start& s = starts_[i];
    // Only a puff still in its delay is marked waiting, so one past `until` is never shown again.
    if (age >= life || k >= p.until || t < 0) {
      if (r) r->setEnabled(false);
      if (light) light->setEnabled(false);
      s.waiting = t < 0;
      continue;
    }
    if (s.waiting && r) r->setEnabled(true);
    if (s.waiting && light) light->setEnabled(true);
    s.waiting = false;
    move(p, s, *g, t);
    if (p.spin.length() > 0) {
      const float turned = (s.landed >= 0 ? s.landed : t);
      g->setLocalRotation(Quat::euler(p.spin.x * turned, p.spin.y * turned, p.spin.z * turned) * s.rotation);
    }
    float grow = std::min(k / std::max(p.growTime, 1e-3f), 1.0f);
    g->setLocalScale(s.scale * (1 + (p.endScale - 1) * grow));
    // With fadeFrom 0.6 and until 1, k = 0.8 gives a fade of 0.5.
    float fade = k <= p.fadeFrom ? 1 : 1 - (k - p.fadeFrom) / std::max(p.until - p.fadeFrom, 1e-3f);
    fade = std::clamp(fade, 0.0f, 1.0f);
    if (r) {
      Color c = s.color;
      if (p.ramp) {
        const float own = std::min(k / std::max(p.until, 1e-3f), 1.0f);  // share of its own time
        const float at = std::max(p.ramp->midAt, 1e-3f);
        // With midAt 0.3, own = 0.15 is halfway to `mid` and own = 0.65 halfway from `mid` to
        // `end`.
        c = own < at ? mix(s.color, p.ramp->mid, own / at)
                     : mix(p.ramp->mid, p.ramp->end, std::min((own - at) / std::max(1 - at, 1e-3f), 1.0f));
        c.a = s.color.a;
      }
      c.a *= fade;
      r->material().color = c;
    }
    if (light) light->intensity = s.intensity * fade;
  }
  // Set after the loop, so the last pass has hidden every puff before updates stop.
  over_ = age >= life;
}

void SmokeTrail::Update() {
  const double now = engine().time();
  // At most one puff a frame: at 60 frames a second, 0.04 s becomes every third frame, 0.05 s.
  if (last_ >= 0 && now - last_ < every) return;
  last_ = now;
  GameObject& puff = engine().createObject(name);
  puff.setPosition(gameObject().position() + offset);
  MeshRenderer& r = puff.addComponent<MeshRenderer>();
  r.shape = MeshShape::Sphere;
  r.size = Vec3::one() * size;
  r.material().color = color;
  r.material().surface = surface;
  Particles& p = puff.addComponent<Particles>();
  p.lifetime = puffLife;
  p.puffs.push_back({.object = puff.ref(), .velocity = {0, rise, 0}, .endScale = endScale, .fadeFrom = 0});
  engine().destroy(puff.ref(), puffLife);
}

}  // namespace pm
