#include "platform/render/explosion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/render_settings.h"

namespace pm {

namespace {

// The same throw every time for the same seed: explosions are looks, and tests see them.
class Dice {
 public:
  explicit Dice(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
  float operator()(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  unsigned state_;
};

// The palette's explosion: core #FFF1C1, flame #FF7A1A, smoke #4A4A4A.
constexpr Color kHot{1, 0.945f, 0.757f, 1};
constexpr Color kFlame{1, 0.478f, 0.102f, 1};
constexpr Color kSoot{0.18f, 0.17f, 0.16f, 1};
constexpr Color kSmoke{0.29f, 0.29f, 0.29f, 0.5f};
constexpr Color kDebris{0.17f, 0.18f, 0.21f, 1};

constexpr float kFlashSeconds = 0.1f;
constexpr float kFireSeconds = 1.0f;   // each fireball puff's life, give or take a fifth
constexpr float kBurstSeconds = 0.1f;  // over which the fireball's puffs are let out
constexpr float kFlashGrow = 1.6f;     // the flash swells to this
// The pieces' sizes, places and throws are reckoned in units of the size over this.
constexpr float kLayoutScale = 1.6f;

}  // namespace

GameObject& makeExplosion(Engine& e, const std::string& name, const ExplosionLook& look) {
  const float s = look.size;
  const float life = std::max(look.lifetime, 0.5f);
  auto share = [life](float seconds) { return std::min(seconds / life, 1.0f); };
  Dice dice(look.seed);

  const bool low = e.extension<RenderSettings>().lowDetail;
  // The root stands where the blast is (on the street) at the size the pieces were laid out for.
  GameObject& root = e.createObject(name);
  root.setLocalScale(Vec3::one() * kLayoutScale);
  Particles& fx = root.addComponent<Particles>();
  fx.lifetime = life;
  // The flash sits on the street, its grown ball touching it, rather than half sunk into it.
  const float flash = s * 0.9f / kLayoutScale;
  GameObject& ball = makeShape(e, "Flash", root.ref(), MeshShape::Sphere, Vec3::one() * flash, kHot,
                               {0, flash * kFlashGrow * 0.5f, 0}, {}, Surface::Glow);
  // A slow machine draws it without the light (a light costs every lit surface round it).
  if (!low) {
    Light& light = ball.addComponent<Light>();
    light.color = {1, 0.72f, 0.4f, 1};
    light.intensity = 5;
    light.range = s * 4;
  }
  fx.puffs.push_back({.object = ball.ref(),
                      .endScale = kFlashGrow,
                      .growTime = share(kFlashSeconds * 0.6f),
                      .fadeFrom = share(kFlashSeconds * 0.3f),
                      .until = share(kFlashSeconds)});
  GameObject& core = makeShape(e, "Core", root.ref(), MeshShape::Sphere, Vec3::one() * s * 0.5f,
                               Color::white(), {0, s * 0.2f, 0}, {}, Surface::Glow);
  fx.puffs.push_back(
      {.object = core.ref(), .endScale = 1.5f, .fadeFrom = share(0.05f), .until = share(0.18f)});

  // Half the fireball on low detail: fewer, the same size, so the blast keeps its shape.
  const int fire = low ? (look.fire + 1) / 2 : look.fire;
  for (int i = 0; i < fire; ++i) {
    const float yaw = dice(0, 6.2832f), up = dice(-0.2f, 1.2f);
    const Vec3 out = Vec3{std::cos(yaw), up, std::sin(yaw)}.normalized();
    const Vec3 at = out * dice(0, s * 0.15f) + Vec3{0, s * 0.2f, 0};
    Color c = kHot;
    c.a = 0.9f;
    GameObject& puff = makeShape(e, "Fire", root.ref(), MeshShape::Sphere,
                                 Vec3::one() * s * dice(0.1f, 0.14f), c, at, {}, Surface::Glow);
    puff.getComponent<MeshRenderer>()->rough = true;
    const float own = kFireSeconds * dice(0.8f, 1.2f);
    fx.puffs.push_back(
        {.object = puff.ref(),
         .velocity = out * (s * dice(0.4f, 0.8f)) + Vec3{0, s * 0.3f, 0},
         .endScale = dice(2.8f, 3.6f),
         .growTime = share(own * 0.7f),
         .fadeFrom = share(own * 0.3f),
         .until = share(own),
         .delay = kBurstSeconds * static_cast<float>(i) / static_cast<float>(std::max(fire, 1)),
         .ramp = Particles::Ramp{kFlame, kSoot, 0.35f}});
  }

  for (int i = 0; i < look.debris; ++i) {
    const float yaw =
        6.2832f * (static_cast<float>(i) + dice(0, 0.6f)) / static_cast<float>(std::max(look.debris, 1));
    const Vec3 out{std::cos(yaw), 0, std::sin(yaw)};
    const float piece = s * dice(0.07f, 0.14f);
    GameObject& bit = makeShape(e, "Debris", root.ref(), MeshShape::Box,
                                {piece, piece * dice(0.4f, 1), piece * dice(0.6f, 1.4f)}, kDebris,
                                out * s * 0.1f + Vec3{0, s * 0.1f, 0});
    fx.puffs.push_back({.object = bit.ref(),
                        .velocity = out * dice(4, 8) + Vec3{0, dice(5, 10), 0},
                        .gravity = 14,
                        .fadeFrom = 0.8f,
                        .spin = {dice(-540, 540), dice(-360, 360), dice(-540, 540)},
                        .bounce = 0.35f});
  }

  for (int i = 0; i < look.smoke; ++i) {
    const float yaw = dice(0, 6.2832f);
    const Vec3 drift{std::cos(yaw) * dice(0.2f, 0.6f), dice(1.1f, 1.8f), std::sin(yaw) * dice(0.2f, 0.6f)};
    const float delay = dice(0.12f, 0.6f);
    // Unlit: dark smoke shows little shading, and a fight's many puffs over the screen stay cheap.
    GameObject& smoke =
        makeShape(e, "Smoke", root.ref(), MeshShape::Sphere, Vec3::one() * s * dice(0.18f, 0.24f), kSmoke,
                  Vec3{drift.x, 0, drift.z} * s * 0.3f + Vec3{0, s * 0.3f, 0}, {}, Surface::Glow);
    smoke.getComponent<MeshRenderer>()->rough = true;
    fx.puffs.push_back({.object = smoke.ref(),
                        .velocity = drift,
                        .endScale = dice(2.6f, 3.4f),
                        .fadeFrom = 0.1f,
                        .until = 1 - share(delay),
                        .delay = delay});
  }

  if (look.scorch) {
    GameObject& scorch = makeShape(e, "Scorch", root.ref(), MeshShape::Cylinder, {s * 0.9f, 0.04f, s * 0.9f},
                                   {0.06f, 0.06f, 0.06f, 0.85f});
    fx.puffs.push_back({.object = scorch.ref(), .fadeFrom = 0.55f, .onGround = true});
  }
  return root;
}

}  // namespace pm
