// The game's templates: the weapons' rounds and flashes, the small effects of hits and crashes,
// the explosions, the enemies' shots and the wrecks of destroyed enemies.
#include <cmath>
#include <functional>

#include "game/avatar/projectiles.h"
#include "game/traffic/blast_toss.h"
#include "kits/shooter/enemy_ai.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/explosion.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm::gameplay {

namespace {
// A little more than one physics step, so two steps' reaches overlap.
constexpr float kStepReach = static_cast<float>(Engine::kFixedStep) * 1.1f;
const Color kSpark{1, 0.827f, 0.420f, 1}, kWhiteHot{1, 0.945f, 0.757f, 1};

// A round in flight. `trail` (in its own axes) is how far it moves in a physics step when that is
// more than its size: a trigger rides on its body without a sweep, so a fast round also reaches
// back over the whole way it came in the step, and no hit zone slips between two steps.
GameObject& projectile(Engine& e, const char* name, float radius, Vec3 trail = {}) {
  GameObject& p = e.createObject(name);
  Rigidbody& rb = p.addComponent<Rigidbody>();
  rb.setMass(0.2f);
  rb.setUseGravity(false);
  if (trail.length() > 0) {
    BoxCollider& box = p.addComponent<BoxCollider>();
    Vec3 along = trail.normalized();
    box.setSize(Vec3{radius * 2, radius * 2, radius * 2} +
                Vec3{std::abs(trail.x), std::abs(trail.y), std::abs(trail.z)});
    box.setCenter(along * -(trail.length() / 2));
    box.setTrigger(true);
  } else {
    SphereCollider& s = p.addComponent<SphereCollider>();
    s.setRadius(radius);
    s.setTrigger(true);
  }
  MeshRenderer& r = p.addComponent<MeshRenderer>();
  r.shape = MeshShape::Sphere;
  r.size = Vec3::one() * (radius * 2);
  return p;
}

// The gun's round, flying along its up axis.
GameObject& tracer(Engine& e, const char* name) {
  GameObject& b = projectile(e, name, 0.15f, {0, bullet::kSpeed * kStepReach, 0});
  b.addComponent<bullet>().flare = Template{"Flare"};
  // A tracer: a streak of light along the way it flies (its up axis).
  MeshRenderer& r = *b.getComponent<MeshRenderer>();
  r.shape = MeshShape::Capsule;
  r.size = {0.1f, 1.8f, 0.1f};
  r.material().color = {1, 0.878f, 0.510f, 1};
  r.material().surface = Surface::Glow;
  return b;
}

// The muzzle flash, spawned at the gun's firing point and carried with it: a white-hot core and
// an orange tongue of flame along the shot's way (the point's up axis), gone in 0.07 s.
GameObject& muzzleFlash(Engine& e, const char* name) {
  GameObject& g = makeShape(e, name, {}, MeshShape::Sphere, Vec3::one() * 0.4f, {1, 0.949f, 0.690f, 1}, {},
                            {}, Surface::Glow);
  GameObject& flame = makeShape(e, "Flame", g.ref(), MeshShape::Sphere, {0.3f, 0.9f, 0.3f},
                                {1, 0.604f, 0.180f, 0.9f}, {0, 0.45f, 0}, {}, Surface::Glow);
  Particles& burst = g.addComponent<Particles>();
  burst.lifetime = 0.07f;
  burst.puffs.push_back({.object = g.ref(), .endScale = 1.5f, .growTime = 0.4f, .fadeFrom = 0.4f});
  burst.puffs.push_back({.object = flame.ref(), .endScale = 1.3f, .fadeFrom = 0.3f});
  // It lights the gun, the robot's arm and the street for the moment it lasts.
  Light& glow = g.addComponent<Light>();
  glow.color = {1, 0.604f, 0.180f, 1};
  glow.intensity = 2;
  glow.range = 8;
  e.destroy(g.ref(), burst.lifetime);
  return g;
}

// The missile's launch: a flash at the pod's mouth and smoke blown back from it, half a second.
GameObject& launchPuff(Engine& e, const char* name) {
  GameObject& g = makeShape(e, name, {}, MeshShape::Sphere, Vec3::one() * 0.6f, {1, 0.949f, 0.690f, 1}, {},
                            {}, Surface::Glow);
  Particles& puff = g.addComponent<Particles>();
  puff.lifetime = 0.5f;
  puff.puffs.push_back(
      {.object = g.ref(), .endScale = 1.6f, .growTime = 0.1f, .fadeFrom = 0.05f, .until = 0.2f});
  for (int i = 0; i < 3; ++i) {
    const float a = 2.094f * static_cast<float>(i);
    GameObject& smoke =
        makeShape(e, "Smoke", g.ref(), MeshShape::Sphere, Vec3::one() * 0.5f, {0.62f, 0.62f, 0.64f, 0.75f},
                  {std::cos(a) * 0.15f, std::sin(a) * 0.15f, -0.3f});
    puff.puffs.push_back({.object = smoke.ref(),
                          .velocity = {std::cos(a) * 0.8f, std::sin(a) * 0.8f + 0.5f, -3},
                          .endScale = 3,
                          .fadeFrom = 0.2f});
  }
  e.destroy(g.ref(), puff.lifetime);
  return g;
}

// The missile, flying along its forward, with its flare and smoke trail.
GameObject& rocket(Engine& e, const char* name, const std::shared_ptr<AudioClip>& boom) {
  GameObject& m = projectile(e, name, 0.3f, {0, 0, MissileScript::kSpeed * kStepReach});
  m.addComponent<BlastToss>();  // ahead of the script, which destroys the car it hits
  MissileScript& script = m.addComponent<MissileScript>();
  script.MissileS = m.addComponent<AudioSource>().self<AudioSource>();
  script.MissileS->spatial = true;
  script.MissileExplosion = boom;
  GameObject& flare = e.createObject("flare", m.ref());
  flare.addComponent<MeshRenderer>().shape = MeshShape::Sphere;
  script.flare = flare.ref();
  m.addComponent<SmokeTrail>();
  return m;
}

void registerWeaponTemplates(Engine& engine, const Sounds& sounds) {
  const WeaponRow& gun = weapon(Weapon::Gun);
  engine.registerTemplate(gun.projectile,
                          [name = gun.projectile](Engine& e) -> GameObject& { return tracer(e, name); });
  engine.registerTemplate(gun.flash,
                          [name = gun.flash](Engine& e) -> GameObject& { return muzzleFlash(e, name); });
  const WeaponRow& launcher = weapon(Weapon::Missile);
  engine.registerTemplate(launcher.flash,
                          [name = launcher.flash](Engine& e) -> GameObject& { return launchPuff(e, name); });
  engine.registerTemplate(launcher.projectile,
                          [boom = sounds.explosion, name = launcher.projectile](Engine& e) -> GameObject& {
                            return rocket(e, name, boom);
                          });
}

// A small effect as particles over the time it lives: a burst of light that dies quickly and
// sparks thrown out and falling.
std::function<GameObject&(Engine&)> sparkBurst(const char* name, float size, double life) {
  return [=](Engine& e) -> GameObject& {
    GameObject& g =
        makeShape(e, name, {}, MeshShape::Sphere, Vec3::one() * size, kSpark, {}, {}, Surface::Glow);
    Particles& fx = g.addComponent<Particles>();
    fx.lifetime = static_cast<float>(life);
    fx.puffs.push_back({.object = g.ref(), .endScale = 0.3f, .fadeFrom = 0.05f, .until = 0.4f});
    GameObject& hot = makeShape(e, "Core", g.ref(), MeshShape::Sphere, Vec3::one() * size * 0.6f, kWhiteHot,
                                {}, {}, Surface::Glow);
    fx.puffs.push_back({.object = hot.ref(), .endScale = 0.4f, .fadeFrom = 0.05f, .until = 0.3f});
    for (int i = 0; i < 6; ++i) {
      float a = 6.2832f * static_cast<float>(i) / 6;
      Vec3 out{std::cos(a), 0, std::sin(a)};
      GameObject& spark = makeShape(e, "Spark", g.ref(), MeshShape::Box, Vec3::one() * size * 0.16f,
                                    kWhiteHot, {}, {}, Surface::Glow);
      fx.puffs.push_back({.object = spark.ref(),
                          .velocity = out * 4.0f + Vec3{0, 3, 0},
                          .gravity = 9.8f,
                          .endScale = 0.5f,
                          .fadeFrom = 0.3f,
                          .until = 0.6f});
    }
    return g;
  };
}

// Where rounds strike: sparks for a bullet, an explosion for a missile, a smaller one for a robot.
// Their lifetimes are how long the scripts that spawn them keep them.
void registerImpactTemplates(Engine& engine) {
  engine.registerTemplate("456", sparkBurst("456", 0.5f, 1.0));  // bullet impact
  engine.registerTemplate("123", [](Engine& e) -> GameObject& {  // missile explosion
    return makeExplosion(e, "123", {.size = 4, .lifetime = 4});
  });
  // A robot taken out: a smaller blast where it stood, under its flying pieces.
  engine.registerTemplate("RobotBlast", [](Engine& e) -> GameObject& {
    return makeExplosion(e, "RobotBlast", {.size = 2.5f, .lifetime = 3, .fire = 40, .debris = 6, .seed = 7});
  });
  engine.registerTemplate("Flare", sparkBurst("Flare", 0.3f, 0.5));  // spark on obstacles
}

// Metal on metal: a white flash and a shower of sparks thrown up and out over the car's roof,
// where the camera behind it sees them.
GameObject& crashSparks(Engine& e) {
  GameObject& g = makeShape(e, "CrashSparks", {}, MeshShape::Sphere, Vec3::one() * 0.7f, kWhiteHot, {}, {},
                            Surface::Glow);
  Particles& fx = g.addComponent<Particles>();
  fx.lifetime = 1;
  fx.puffs.push_back(
      {.object = g.ref(), .endScale = 1.8f, .growTime = 0.05f, .fadeFrom = 0.02f, .until = 0.15f});
  for (int i = 0; i < 12; ++i) {
    const float a = 0.5236f * static_cast<float>(i);
    const Vec3 out{std::cos(a), 0, std::sin(a)};
    GameObject& bit = makeShape(e, "Spark", g.ref(), MeshShape::Box, {0.08f, 0.08f, 0.3f}, kSpark,
                                Vec3{0, 0.6f, 0}, {}, Surface::Glow);
    fx.puffs.push_back(
        {.object = bit.ref(),
         .velocity = out * (3.0f + static_cast<float>(i % 3)) + Vec3{0, 4.5f + static_cast<float>(i % 4), 0},
         .gravity = 9.8f,
         .endScale = 0.6f,
         .fadeFrom = 0.4f,
         .until = 0.8f,
         .spin = {300, 0, 0}});
  }
  return g;
}

// The dent of a hard crash: grey dust and flakes of paint burst out and settle, in a second.
GameObject& dentPuff(Engine& e) {
  GameObject& g = e.createObject("DentPuff");
  Particles& puff = g.addComponent<Particles>();
  puff.lifetime = 1;
  for (int i = 0; i < 5; ++i) {
    const float a = 1.2566f * static_cast<float>(i);
    const Vec3 out{std::cos(a) * 1.2f, 0.8f + 0.3f * static_cast<float>(i % 2), std::sin(a) * 1.2f};
    GameObject& dust = makeShape(e, "Dust", g.ref(), MeshShape::Sphere, Vec3::one() * 0.5f,
                                 {0.58f, 0.56f, 0.53f, 0.7f}, out * 0.2f);
    puff.puffs.push_back({.object = dust.ref(), .velocity = out, .endScale = 3, .fadeFrom = 0.1f});
  }
  return g;
}

// An enemy's shot: a glowing orange round, slow enough to see and to step out of the way of.
GameObject& enemyShot(Engine& e) {
  GameObject& shot = projectile(e, "EnemyShot", 0.2f);
  shot.getComponent<MeshRenderer>()->material().color = {1, 0.54f, 0.12f, 1};
  shot.addComponent<EnemyShot>();
  return shot;
}

const Color kWreckRed{0.784f, 0.212f, 0.180f, 1}, kWreckDark{0.169f, 0.184f, 0.212f, 1};

// The wreck's pieces round its chest, each thrown off tumbling.
void wreckPieces(Engine& e, GameObject& chest, Particles& wreck) {
  struct Bit {
    const char* name;
    Vec3 at, size, velocity, spin;
    Color color;
  };
  const Bit bits[] = {
      {"Head", {0, 1.1f, 0.2f}, {0.62f, 0.42f, 0.55f}, {0.5f, 6, 1.5f}, {300, 90, 0}, kWreckDark},
      {"Arm", {-0.86f, 0.4f, 0}, {0.32f, 0.9f, 0.38f}, {-4, 4, 0.5f}, {0, 0, 400}, kWreckDark},
      {"Arm", {0.86f, 0.4f, 0}, {0.32f, 0.9f, 0.38f}, {4, 3.5f, -0.5f}, {0, 0, -350}, kWreckDark},
      {"Shoulder", {0.86f, 0.9f, 0}, {0.5f, 0.4f, 0.6f}, {3, 5, 2}, {200, 0, 200}, kWreckRed},
      {"Leg", {-0.33f, -0.6f, 0}, {0.4f, 0.96f, 0.5f}, {-2, 2.5f, -1.5f}, {250, 0, 0}, kWreckDark},
      {"Leg", {0.33f, -0.6f, 0}, {0.4f, 0.96f, 0.5f}, {2, 2, 1.5f}, {-200, 0, 0}, kWreckDark}};
  for (const Bit& bit : bits) {
    GameObject& g = makeShape(e, bit.name, chest.ref(), MeshShape::Box, bit.size, bit.color);
    g.setLocalPosition(bit.at);
    wreck.puffs.push_back(
        {.object = g.ref(), .velocity = bit.velocity, .gravity = 9.8f, .fadeFrom = 0.85f, .spin = bit.spin});
  }
}

// The destroyed mech breaks up: its chest drops where it stood and the rest is thrown off,
// tumbling, to lie on the street until the wreck is cleared.
GameObject& enemyRagdoll(Engine& e) {
  GameObject& r = makeShape(e, "EnemyRagdoll", {}, MeshShape::Box, {1.35f, 1.0f, 1.0f}, kWreckRed);
  Particles& wreck = r.addComponent<Particles>();
  wreck.lifetime = 10;
  wreck.puffs.push_back(
      {.object = r.ref(), .velocity = {0, 1.5f, 0}, .gravity = 9.8f, .fadeFrom = 0.85f, .spin = {40, 0, 25}});
  // A flash of fire as it goes, out in a fifth of a second and gone in half of one.
  GameObject& blast = makeShape(e, "Blast", r.ref(), MeshShape::Sphere, Vec3::one() * 1.2f,
                                {1, 0.62f, 0.2f, 0.9f}, {0, 0.6f, 0}, {}, Surface::Glow);
  wreck.puffs.push_back(
      {.object = blast.ref(), .endScale = 3.2f, .growTime = 0.02f, .fadeFrom = 0.02f, .until = 0.05f});
  wreckPieces(e, r, wreck);
  e.destroy(r.ref(), 10);
  return r;
}
}  // namespace

void registerGameplayTemplates(Engine& engine, const Sounds& sounds) {
  registerWeaponTemplates(engine, sounds);
  registerImpactTemplates(engine);
  engine.registerTemplate("CrashSparks", crashSparks);
  engine.registerTemplate("DentPuff", dentPuff);
  engine.registerTemplate("EnemyShot", enemyShot);
  engine.registerTemplate("EnemyRagdoll", enemyRagdoll);
}

}  // namespace pm::gameplay
