/*
 * Drives an enemy that idles, chases or attacks, and the shots it fires. Each frame Update
 * measures the flat distance to the player, tests the line of sight and picks a state, which
 * steers the agent and the animator. An attack that is due either hurts the player directly or
 * spawns a shot, which then flies on its own and deals its damage on contact.
 */
#include "platform/shooter/enemy_ai.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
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
  // With no player the huge distance stands in for out of range.
  float d = player ? flatDistance(player->position(), self.position()) : 1e9f;
  Vec3 target = player ? player->position() + Vec3{0, aimHeight, 0} : Vec3{};
  bool melee = d <= meleeRange;
  bool seen = player && d <= chaseRange && inSight(*player, target);
  // Even melee needs sight, and sight ends at chaseRange, so a longer shootRange gains nothing.
  bool attacking = seen && (melee || d <= shootRange);
  if (seen) {
    // Outlives the sighting: the chase heads for this spot, and with a stoppingDistance of 2 gives
    // up once nearer than 3 units.
    lastSeen_ = player->position();
    hunting_ = true;
  } else if (hunting_ &&
             flatDistance(lastSeen_, self.position()) < (agent ? agent->stoppingDistance : 0) + 1) {
    hunting_ = false;  // got where it saw the player last (as near as its agent goes), and it is gone
  }
  if (!player) hunting_ = false;
  state = attacking ? State::Attack : hunting_ ? State::Chase : State::Idle;
  if (agent) {
    agent->isStopped = state != State::Chase;
    if (state == State::Chase) agent->setDestination(lastSeen_);
  }
  if (anim) {
    anim->SetBool("Walk", state == State::Chase);
    anim->SetBool("Attack", state == State::Attack);
  }
  // The wind-up can delay the next attack but never shorten a running cooldown: with nextAttack_
  // at 12 and a windUp of 0.5, engaging at 10 keeps 12, while engaging at 13 gives 13.5.
  if (attacking && !wasAttacking_) nextAttack_ = std::max(nextAttack_, engine().time() + windUp);
  wasAttacking_ = attacking;
  if (!attacking) return;
  Vec3 facing = player->position() - self.position();
  facing.y = 0;
  if (facing.length() > 1e-3f) self.setRotation(Quat::lookRotation(facing));
  if (engine().time() < nextAttack_) return;
  nextAttack_ = engine().time() + cooldown;
  if (anim) anim->SetTrigger("Hit");
  attack(*player, target, melee);
}

void EnemyAI::attack(GameObject& player, Vec3 target, bool melee) {
  ++attacks;
  if (Ref<AudioSource> source = getComponent<AudioSource>(); source && attackSound)
    source->PlayOneShot(attackSound);
  Ref<PlayerHealth> health = player.getComponentInParent<PlayerHealth>();
  if (melee || Shot.empty()) {
    if (health) health->TakeDamage(melee ? meleeDamage : shotDamage);
    return;
  }
  Vec3 eye = gameObject().position() + Vec3{0, eyeHeight, 0};
  Vec3 dir = (target - eye).normalized();
  ObjRef shot = engine().spawn(Shot, eye + dir * 1.0f, Quat::lookRotation(dir));
  if (Ref<EnemyShot> s = shot->getComponent<EnemyShot>()) {
    // The root, not just this object, so the shot ignores every part of its shooter.
    s->shooter = gameObject().root();
    s->damage = shotDamage;
  }
}

void EnemyShot::Awake() {
  if (Ref<Rigidbody> body = getComponent<Rigidbody>()) body->setVelocity(gameObject().forward() * speed);
  engine().destroy(object(), life);
}

void EnemyShot::OnTriggerEnter(const Contact& contact) {
  GameObject& other = *contact.other;
  if (shooter && partOf(other, *shooter)) return;
  // Tested before the trigger check below, so a trigger collider on the player still takes the
  // hit, while other triggers let the shot through.
  if (Ref<PlayerHealth> health = other.getComponentInParent<PlayerHealth>()) {
    health->TakeDamage(damage);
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
