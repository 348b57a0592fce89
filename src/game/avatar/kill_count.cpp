/*
 * Resolves the label to a mission through the catalogue, and only then touches the count, the
 * label text and the objects involved.
 */
#include "game/avatar/kill_count.h"

#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "platform/engine/engine.h"

namespace pm {

int missionOfCounterLabel(Engine& engine, const GameObject* label) {
  return label ? missions(engine).missionOfCounter(label->name()) : 0;
}

void countProjectileKill(Engine& engine, ObjRef label, ObjRef hitZone, ObjRef projectile, double delay) {
  int n = missionOfCounterLabel(engine, label.get());
  if (n == 0) return;
  const MissionCatalogue& catalogue = missions(engine);
  LevelManagers::Count = LevelManagers::Count + 1;
  // Missions count from 1 and the labels from 0, so mission 2 writes to CountTexts[1].
  at(LevelManagers::ls->CountTexts, n - 1, "CountTexts")
      ->setText(catalogue.counterText(LevelManagers::Count, n));
  engine.destroy(hitZone);
  engine.destroy(projectile, delay);
  // Tested after the increase, so the kill that reaches the target completes the mission.
  if (catalogue.completesAt(n, LevelManagers::Count)) LevelManagers::ls->onComplete();
}

}  // namespace pm
