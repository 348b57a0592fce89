// The shooter kit's enemy robot: stands idle until it sees the kit's player (the robot form)
// within `chaseRange`, in sight meaning no solid object on the line from the enemy's eyes to the
// player's chest, then chases it with its navigation agent; out of sight it goes to where it saw
// the player last, and gives up there. Once the player is within `shootRange` and in sight (so it
// never shoots through buildings) it stops, turns to the player and fires a visible shot every
// `cooldown` seconds; within `meleeRange` it strikes instead. The first attack after coming into
// range waits `windUp`, so a player who walks round a corner has a moment to answer. It does not
// go after the car: touching the car is how an enemy gets run over, and the car cannot be hurt.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class EnemyAI : public Component {
  PM_COMPONENT(EnemyAI)
 public:
  enum class State { Idle, Chase, Attack };
  float chaseRange = 60;
  float shootRange = 30;
  float meleeRange = 2.5f;
  float shotDamage = 6;                    // per shot that reaches the player
  float meleeDamage = 12;                  // per strike
  float cooldown = 2.0f;                   // seconds between two attacks of one enemy
  float windUp = 0.8f;                     // seconds from coming into range to the first attack
  float eyeHeight = 1.8f;                  // above the enemy's feet, where its shots leave
  float aimHeight = 1.2f;                  // above the player's feet, where they are aimed
  Template Shot;                           // the visible shot; carries EnemyShot. None: the shot hits at once
  std::shared_ptr<AudioClip> attackSound;  // played on the enemy's audio source at each attack
  State state = State::Idle;
  int attacks = 0;  // shots fired and strikes made

  void Update() override;
  // Whether nothing solid stands between this enemy's eyes and that point of the player.
  bool inSight(const GameObject& player, Vec3 target) const;

 private:
  ObjRef findPlayer() const;
  void attack(GameObject& player, Vec3 target, bool melee);
  double nextAttack_ = 0;
  bool wasAttacking_ = false;
  bool hunting_ = false;  // chasing the player, or where it was seen last
  Vec3 lastSeen_;
};

// A shot fired by an enemy: flies straight along its forward direction, hurts the player whose
// health it touches, and is gone when it touches anything solid (a building, the street, a car)
// or after `life` seconds. It passes through triggers and through `shooter`, the hierarchy its
// enemy belongs to (its squad: enemies neither block each other's sight nor hit each other).
class EnemyShot : public Component {
  PM_COMPONENT(EnemyShot)
 public:
  float speed = 30;
  float damage = 6;
  float life = 2;
  ObjRef shooter;

  void Awake() override;
  void OnTriggerEnter(const Contact& contact) override;

 private:
  void vanish();
};

}  // namespace pm
