// The shooter kit's enemy robot: stands idle until it sees the kit's player (the robot form)
// within `chaseRange`, in sight meaning no solid object on the line from the enemy's eyes to the
// player's chest, then goes for it with its navigation agent; out of sight it goes to where it saw
// the player last, and gives up there (or, within `seekRange`, keeps seeking it along its route). Within
// `ringFar` it stops closing in and keeps a ring round the player: backing off inside `ringNear`, otherwise
// strafing to one side or the other, re-picked every 1 to 3 s. In sight and within `shootRange` (so it never
// shoots through buildings) it fires: `grace` after it first sees the player, then before each shot a visible
// `windUp` (its armour opens, the chest glows, `windUpSound` plays) and `cooldown` after it.
// No more than `maxShooters` enemies wind up at once. With `takesCover`, after each shot it ducks
// out of the player's sight to the nearest point within `coverRange` that something solid hides
// (a building's corner) for its cooldown, then steps back out where it shot from to wind up again.
// Within `meleeRange` it strikes instead, with no wind-up. It does not go after the car: touching the car is
// how an enemy gets run over, and the car cannot be hurt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class EnemyAI : public Component {
  PM_COMPONENT(EnemyAI)
 public:
  enum class State { Idle, Chase, Attack };
  float chaseRange = 150;
  float shootRange = 32;
  float ringNear = 15, ringFar = 30;
  float strafeStep = 4;  // metres to a side per move (0: it stands its ground)
  float meleeRange = 2.5f;
  float shotDamage = 6;                    // per shot that reaches the player
  float meleeDamage = 12;                  // per strike
  float cooldown = 2.0f;                   // seconds from an attack to the next wind-up
  float grace = 0.8f;                      // seconds from first sight to the first wind-up or strike
  float windUp = 1.5f;                     // seconds of warning before each shot
  int maxShooters = 2;                     // enemies winding up at once, this one included
  float eyeHeight = 1.8f;                  // above the enemy's feet, where its shots leave
  float aimHeight = 1.2f;                  // above the player's feet, where they are aimed
  Template Shot;                           // the visible shot; carries EnemyShot. None: the shot hits at once
  std::shared_ptr<AudioClip> attackSound;  // played on the enemy's audio source at each attack
  std::shared_ptr<AudioClip> windUpSound;  // at the start of each wind-up (none: silent)
  // Seeking: an enemy that has not seen the player yet still goes for it from within `seekRange`,
  // along `route` (the next point to walk to on the way from one place to another; none: straight).
  float seekRange = 0;
  std::function<Vec3(Vec3 from, Vec3 to)> route;
  // The point nearest `to` it can walk to in a straight line from `from`, for its moves round the
  // player (none: anywhere), so it never steps into a building.
  std::function<Vec3(Vec3 from, Vec3 to)> reach;
  bool takesCover = false;
  float coverRange = 10;  // metres from where it shot
  State state = State::Idle;
  int attacks = 0;  // shots fired and strikes made
  int coversTaken = 0;

  void Update() override;
  void OnDisable() override;
  // Whether nothing solid stands between this enemy's eyes and that point of the player.
  bool inSight(const GameObject& player, Vec3 target) const;
  bool windingUp() const { return windingUntil_ >= 0; }
  // Breaks off a wind-up (a stagger): the next one waits a cooldown.
  void interrupt();
  // Whether it is on its way to cover or in it, waiting out its cooldown.
  bool covering() const { return coverUntil_ > 0; }
  // The nearest point within `coverRange` (on its way of walking) that the player at `player`
  // cannot see; none when there is none.
  std::optional<Vec3> findCover(const GameObject& player) const;

 private:
  ObjRef findPlayer() const;
  void attack(GameObject& player, Vec3 target, bool melee);
  void beginWindUp();
  void endWindUp();
  int othersWindingUp() const;
  void move(GameObject& player, float d);
  double nextAttack_ = 0;
  double windingUntil_ = -1;
  bool wasAttacking_ = false;
  bool hunting_ = false;  // chasing the player, or where it was seen last
  Vec3 lastSeen_;
  double repickAt_ = 0;
  float strafe_ = 1;  // -1 left, 1 right, 0 standing
  uint32_t noise_ = 0;
  double coverUntil_ = 0;  // 0: not covering
  Vec3 coverAt_, peekAt_;
  bool peeking_ = false;  // back out to where it shot from, until it sees the player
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
  Vec3 origin;  // where it was fired from: the hit marker points there

  void Awake() override;
  void OnTriggerEnter(const Contact& contact) override;

 private:
  void vanish();
};

}  // namespace pm
