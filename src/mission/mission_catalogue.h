// The missions, one row each: goal and kill target, objective text, countdown, revive time and the
// enemy robots of its group. The catalogue is the only place that knows how many missions there
// are; the mission controller, the kill count, the HUD, the level grid and the scene builders all
// read it from the engine (`missions(engine)`), so a test may change a row before the scene loads.
// Mission 1 is the drive to the police station; mission N (2..10) asks for N enemy robots.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"

namespace pm {

enum class MissionGoal {
  ReachStation,  // won at the trigger tagged "L1_Complete"
  Kills,         // won when the kill count equals the row's target
};

// A countdown reading: whole minutes and the seconds within the minute.
struct Clock {
  float minutes;
  float seconds;
};

// What an enemy robot is built as: the standard one; a heavy one with plates on its sides too
// (only its back is open) and a shorter wind-up; a fast one that walks twice as quick.
enum class EnemyKind { Standard, Heavy, Fast };

// One enemy robot of a mission's group.
struct EnemySpot {
  Vec3 offset;  // from the mission's start marker, on the road
  EnemyKind kind = EnemyKind::Standard;
  int afterKills = 0;  // it arrives once the mission has this many kills (a later wave)
};

struct MissionRow {
  MissionGoal goal = MissionGoal::Kills;
  int killTarget = 0;              // 0 when the goal is the station; the counter's "/N"
  std::string objective;           // typed into the objective panel
  Clock timeLimit{};               // the countdown's start
  Clock revive{};                  // the countdown after a revive (set to it, not added)
  std::vector<EnemySpot> enemies;  // group "L<n>_Enemy"; a mission without enemies has no group
  bool missileKillBlast = false;   // a missile kill plays the explosion sound too
  // How hard its enemies fight.
  float grace = 1.0f;       // seconds from an enemy's first sight of the player to its first wind-up
  float windUp = 2.0f;      // seconds of warning (the chest open and glowing) before each shot
  int maxShooters = 1;      // enemies winding up at once
  float cooldown = 2.0f;    // seconds from an enemy's shot to its next wind-up
  float shotDamage = 5.0f;  // of the player's 100 per shot that reaches it
};

class MissionCatalogue : public EngineExtension {
 public:
  explicit MissionCatalogue(Engine&);  // the game's own rows

  int count() const { return static_cast<int>(rows_.size()); }
  bool has(int number) const { return number >= 1 && number <= count(); }
  // Require has(number).
  const MissionRow& row(int number) const;
  MissionRow& row(int number);
  // A row added after the last mission; returns its number.
  int add(MissionRow row);

  // The completion rule: the kill that brings the count to `kills` completes mission `number`.
  bool completesAt(int number, int kills) const;
  // The counter label text: the count, "/" and the target ("/0" where no kills are asked).
  std::string counterText(int count, int number) const;
  // The mission whose kill counter a label of this name is, or 0 (mission 1's label counts none).
  int missionOfCounter(const std::string& labelName) const;

  static std::string counterName(int number);     // "Level-<n>Text"
  static std::string enemyGroupName(int number);  // "L<n>_Enemy"

 private:
  std::vector<MissionRow> rows_;  // entry N-1: mission N
};

MissionCatalogue& missions(Engine& engine);

}  // namespace pm
