#include "platform/shooter/enemy_ai.h"

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/shooter/character_damage.h"
#include "platform/shooter/fps_player.h"

namespace pm {

PM_DEFINE_COMPONENT(EnemyAI, ::pm::Component, [](auto&) {})

ObjRef EnemyAI::findPlayer() const {
  Ref<FPSPlayer> robot = engine().findObjectOfType<FPSPlayer>();  // active ones only
  return robot ? robot->object() : ObjRef();
}

void EnemyAI::Update() {
  Ref<NavMeshAgent> agent = getComponent<NavMeshAgent>();
  Ref<Animator> anim = getComponent<Animator>();
  ObjRef player = findPlayer();
  float d = player ? distance(player->position(), gameObject().position()) : 1e9f;
  State next = d <= attackRange ? State::Attack : d <= chaseRange ? State::Chase : State::Idle;
  state = next;
  if (agent) {
    agent->isStopped = state != State::Chase;
    if (state == State::Chase) agent->setDestination(player->position());
  }
  if (anim) {
    anim->SetBool("Walk", state == State::Chase);
    anim->SetBool("Attack", state == State::Attack);
  }
  if (state == State::Attack && engine().time() >= nextAttack_) {
    nextAttack_ = engine().time() + attackInterval;
    if (anim) anim->SetTrigger("Hit");
    if (Ref<CharacterDamage> target = player->getComponentInParent<CharacterDamage>()) target->ApplyDamage(attackDamage);
  }
}

}  // namespace pm
