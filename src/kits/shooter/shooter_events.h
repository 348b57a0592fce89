// What happens in the shooter kit that the game may want to act on: a character killed, the
// player at its goal, the player's health at zero. The kit emits them on its engine; the game
// connects when its content is registered on that engine, so the kit names no game code and an
// engine without the game's content runs none of its rules.
#pragma once

#include "platform/engine/signal.h"

namespace pm {

class CharacterDamage;
class FPSPlayer;
class PlayerHealth;

class ShooterEvents : public EngineExtension {
 public:
  explicit ShooterEvents(Engine& engine)
      : killed(engine, "ShooterEvents.killed"),
        goalReached(engine, "ShooterEvents.goalReached"),
        healthZero(engine, "ShooterEvents.healthZero") {}

  // Once per death, before the rag-doll takes the character's place.
  Signal<CharacterDamage&> killed;
  // The player's deferred "delay" after it entered the "L1_Complete" trigger.
  Signal<FPSPlayer&> goalReached;
  // Once per fall to zero (again only after a Restore), right after the hit that did it.
  Signal<PlayerHealth&> healthZero;
};

}  // namespace pm
