#include "platform/shooter/enemy_ai.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/armour.h"
#include "platform/shooter/fps_player.h"
#include "platform/shooter/player_health.h"

namespace pm {

PM_DEFINE_COMPONENT(EnemyAI, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(EnemyShot, ::pm::Component, [](auto&) {})

namespace {
float flatDistance(Vec3 a, Vec3 b) {
  a.y = b.y = 0;
  return distance(a, b);
}

bool partOf(const GameObject& obj, const GameObject& whole) {
  return &obj == &whole || obj.isDescendantOf(whole);
}
}  // namespace

ObjRef EnemyAI::findPlayer() const {
  Ref<FPSPlayer> robot = engine().findObjectOfType<FPSPlayer>();  // active ones only
  return robot ? robot->object() : ObjRef();
}

// A ray from the eye that reaches the target unobstructed counts as sight, and so does one that
// first hits part of the player. The enemy's own root is ignored so its colliders don't block the
// view.
bool EnemyAI::inSight(const GameObject& player, Vec3 target) const {
  Vec3 eye = gameObject().position() + Vec3{0, eyeHeight, 0};
  Vec3 line = target - eye;
  float length = line.length();
  if (length < 1e-3f) return true;
  RaycastOptions options;
  options.ignore = gameObject().root();
  auto hit = engine().extension<PhysicsWorld>().raycast(eye, line * (1 / length), length, options);
  return !hit || partOf(*hit->object, player);
}

void EnemyAI::Update() {
  Ref<NavMeshAgent> agent = getComponent<NavMeshAgent>();
  Ref<Animator> anim = getComponent<Animator>();
  ObjRef player = findPlayer();
  GameObject& self = gameObject();
  float d = player ? flatDistance(player->position(), self.position()) : 1e9f;
  Vec3 target = player ? player->position() + Vec3{0, aimHeight, 0} : Vec3{};
  bool melee = d <= meleeRange;
  bool seen = player && d <= chaseRange && inSight(*player, target);
  bool attacking = seen && (melee || d <= shootRange);
  if (seen) {
    lastSeen_ = player->position();
    hunting_ = true;
  } else if (hunting_ &&
             flatDistance(lastSeen_, self.position()) < (agent ? agent->stoppingDistance : 0) + 1) {
    hunting_ = false;  // got where it saw the player last (as near as its agent goes), and it is gone
  }
  if (!player) hunting_ = false;
  const bool seeking = !seen && player && d <= seekRange;
  state = attacking ? State::Attack : hunting_ || seeking ? State::Chase : State::Idle;
  const double now = engine().time();
  if (covering() && (now >= coverUntil_ || !player)) {
    coverUntil_ = 0;
    peeking_ = player != nullptr;
  }
  // Out where it shot from, it sees the player again, or the player has gone: the fight goes on.
  if (peeking_ &&
      (seen || !player || !agent || flatDistance(peekAt_, self.position()) < agent->stoppingDistance + 1))
    peeking_ = false;
  if (agent && (covering() || peeking_)) {
    // Out of sight for the cooldown, then back out where it shot from.
    agent->isStopped = false;
    agent->setDestination(covering() ? coverAt_ : peekAt_);
    if (anim) anim->SetBool("Walk", true);
    return;
  }
  if (agent) {
    agent->isStopped = state == State::Idle || melee || windingUp();
    if (state == State::Chase) {
      Vec3 goal = hunting_ ? lastSeen_ : player->position();
      agent->setDestination(route ? route(self.position(), goal) : goal);
    }
    if (state == State::Attack && !melee) move(*player, d);
  }
  if (anim) {
    anim->SetBool("Walk", state == State::Chase);
    anim->SetBool("Attack", state == State::Attack);
  }
  if (attacking && !wasAttacking_) nextAttack_ = std::max(nextAttack_, engine().time() + grace);
  wasAttacking_ = attacking;
  if (!attacking) {
    if (windingUp()) interrupt();  // lost sight of it: no shot into a wall
    return;
  }
  Vec3 facing = player->position() - self.position();
  facing.y = 0;
  if (facing.length() > 1e-3f) self.setRotation(Quat::lookRotation(facing));
  if (melee || Shot.empty() || windUp <= 0) {
    if (windingUp()) endWindUp();
    if (now < nextAttack_) return;
    nextAttack_ = now + cooldown;
    if (anim) anim->SetTrigger("Hit");
    attack(*player, target, melee);
    return;
  }
  if (!windingUp()) {
    if (now >= nextAttack_ && othersWindingUp() < maxShooters) beginWindUp();
    return;
  }
  if (now < windingUntil_) return;
  endWindUp();
  nextAttack_ = now + cooldown;
  if (anim) anim->SetTrigger("Hit");
  attack(*player, target, false);
  if (!takesCover || !agent) return;
  if (std::optional<Vec3> spot = findCover(*player)) {
    coverAt_ = *spot;
    peekAt_ = self.position();
    // The cooldown, or as long as it takes to get there.
    const float walk = agent->speed > 0 ? flatDistance(*spot, self.position()) / agent->speed : 0;
    coverUntil_ = now + std::max<double>(cooldown, walk);
    ++coversTaken;
  }
}

std::optional<Vec3> EnemyAI::findCover(const GameObject& player) const {
  const Vec3 self = gameObject().position(), chest = player.position() + Vec3{0, aimHeight, 0};
  RaycastOptions options;
  options.ignore = player.root();
  PhysicsWorld& physics = engine().extension<PhysicsWorld>();
  // Whether something solid, not this robot, stands on the line from the player's chest to the
  // robot's eyes standing at `at`.
  auto hidden = [&](Vec3 at) {
    const Vec3 line = at + Vec3{0, eyeHeight, 0} - chest;
    const float length = line.length();
    if (length < 1e-3f) return false;
    auto hit = physics.raycast(chest, line * (1 / length), length, options);
    return hit && hit->object && !partOf(*hit->object, gameObject());
  };
  Ref<NavMeshAgent> agent = getComponent<NavMeshAgent>();
  const float shortOf = agent ? agent->stoppingDistance : 0;
  std::optional<Vec3> best;
  float nearest = coverRange + 1;
  for (int k = 0; k < 12; ++k) {
    const Vec3 dir = Quat::angleAxis(30.0f * static_cast<float>(k), Vec3::up()).rotate(Vec3::forward());
    for (float r = coverRange / 3; r <= coverRange + 1e-3f; r += coverRange / 3) {
      Vec3 p = self + dir * r;
      if (reach) p = reach(self, p);
      const float away = flatDistance(p, self);
      if (away < shortOf + 1 || away >= nearest) continue;
      // Hidden where its agent stops too, short of the point.
      Vec3 to = p - self;
      to.y = 0;
      if (!hidden(p) || !hidden(p - to.normalized() * shortOf)) continue;
      nearest = away;
      best = p;
    }
  }
  return best;
}

// Keeps the ring: in when too far, out when too near, else a few steps to a side.
void EnemyAI::move(GameObject& player, float d) {
  GameObject& self = gameObject();
  Ref<NavMeshAgent> agent = getComponent<NavMeshAgent>();
  Vec3 away = self.position() - player.position();
  away.y = 0;
  away = away.normalized();
  const double now = engine().time();
  if (now >= repickAt_) {
    noise_ = noise_ * 1664525u + 1013904223u + static_cast<uint32_t>(object().id().index);
    strafe_ = static_cast<float>(static_cast<int>((noise_ >> 16) % 3) - 1);
    repickAt_ = now + 1 + static_cast<double>((noise_ >> 8) % 1000) / 500.0;  // 1 to 3 s
  }
  Vec3 side = cross(Vec3::up(), away);
  Vec3 to;
  if (d > ringFar) {
    to = player.position() + away * ringFar;
  } else if (d < ringNear) {
    to = player.position() + away * (ringNear + 2);
  } else {
    to = self.position() + side * (strafeStep * strafe_);
  }
  if (reach) to = reach(self.position(), to);
  agent->isStopped = agent->isStopped || distance(to, self.position()) < 0.5f;
  agent->setDestination(to);
}

int EnemyAI::othersWindingUp() const {
  int n = 0;
  for (Ref<EnemyAI> other : engine().findObjectsOfType<EnemyAI>()) {
    if (other.get() != this && other->enabled() && other->windingUp()) ++n;
  }
  return n;
}

void EnemyAI::beginWindUp() {
  windingUntil_ = engine().time() + windUp;
  if (Ref<Armour> armour = getComponent<Armour>()) armour->setOpen(true);
  if (Ref<AudioSource> source = getComponent<AudioSource>(); source && windUpSound)
    source->PlayOneShot(windUpSound);
}

void EnemyAI::endWindUp() {
  windingUntil_ = -1;
  if (Ref<Armour> armour = getComponent<Armour>()) armour->setOpen(false);
}

void EnemyAI::interrupt() {
  if (!windingUp()) return;
  endWindUp();
  nextAttack_ = engine().time() + cooldown;
}

// Switched off mid wind-up (its robot killed, or the mission over): the chest closes again.
void EnemyAI::OnDisable() {
  if (windingUp()) endWindUp();
  coverUntil_ = 0;
  peeking_ = false;
}

void EnemyAI::attack(GameObject& player, Vec3 target, bool melee) {
  ++attacks;
  if (Ref<AudioSource> source = getComponent<AudioSource>(); source && attackSound)
    source->PlayOneShot(attackSound);
  Ref<PlayerHealth> health = player.getComponentInParent<PlayerHealth>();
  Vec3 eye = gameObject().position() + Vec3{0, eyeHeight, 0};
  if (melee || Shot.empty()) {
    if (health) health->TakeDamageFrom(melee ? meleeDamage : shotDamage, eye);
    return;
  }
  Vec3 dir = (target - eye).normalized();
  ObjRef shot = engine().spawn(Shot, eye + dir * 1.0f, Quat::lookRotation(dir));
  if (Ref<EnemyShot> s = shot->getComponent<EnemyShot>()) {
    s->shooter = gameObject().root();
    s->damage = shotDamage;
    s->origin = eye;
  }
}

void EnemyShot::Awake() {
  origin = gameObject().position();
  if (Ref<Rigidbody> body = getComponent<Rigidbody>()) body->setVelocity(gameObject().forward() * speed);
  engine().destroy(object(), life);
}

void EnemyShot::OnTriggerEnter(const Contact& contact) {
  if (!contact.other) return;  // gone earlier in this step (a robot blown up)
  GameObject& other = *contact.other;
  if (shooter && partOf(other, *shooter)) return;
  if (Ref<PlayerHealth> health = other.getComponentInParent<PlayerHealth>()) {
    health->TakeDamageFrom(damage, origin);
    vanish();
    return;
  }
  auto* collider = dynamic_cast<Collider*>(contact.collider.get());
  if (collider && collider->isTrigger()) return;
  vanish();
}

// Gone from sight and from the world at once, but still there for the rest of this step's
// contacts: the object it touched is told about it next and reads it as a live object.
void EnemyShot::vanish() {
  gameObject().setActive(false);
  engine().destroy(object(), 0.01);
}

}  // namespace pm
