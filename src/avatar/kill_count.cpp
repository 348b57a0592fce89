/*
 * Turns a counter label's name into a mission number that serves as both label position and kill
 * target, then updates the shared count.
 */
#include "avatar/kill_count.h"

#include "mission/level_managers.h"
#include "mission/mission_catalogue.h"
#include "platform/engine/engine.h"

namespace pm {

int missionOfCounterLabel(const GameObject* label) {
  if (!label) return 0;
  for (int n = 2; n <= 10; ++n) {
    if (label->name() == "Level-" + std::to_string(n) + "Text") return n;
  }
  return 0;
}

void countProjectileKill(Engine& engine, ObjRef label, ObjRef hitZone, ObjRef projectile, double delay) {
  int n = missionOfCounterLabel(label.get());
  if (n == 0) return;
  LevelManagers::Count = LevelManagers::Count + 1;
  at(LevelManagers::ls->CountTexts, n - 1, "CountTexts")->setText(counterText(LevelManagers::Count, n));
  engine.destroy(hitZone);
  engine.destroy(projectile, delay);
  // With "Level-3Text", n is 3: CountTexts[2] shows the count, and reaching exactly 3 completes
  // the mission.
  if (LevelManagers::Count == n) LevelManagers::ls->onComplete();
}

}  // namespace pm
