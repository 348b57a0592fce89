// The shooter kit's enemy robot: stands idle until the kit's player (the robot form) comes within
// range, then chases it with its navigation agent and plays its attack when close enough. It
// does not go after the car: touching the car is how an enemy gets run over.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class EnemyAI : public Component {
  PM_COMPONENT(EnemyAI)
 public:
  enum class State { Idle, Chase, Attack };
  float chaseRange = 30;
  float attackRange = 3;
  float attackDamage = 5;       // per attack, on the player's character damage when it has one
  float attackInterval = 1.5f;  // seconds between attacks
  State state = State::Idle;

  void Update() override;

 private:
  ObjRef findPlayer() const;
  double nextAttack_ = 0;
};

}  // namespace pm
