/*
 * Registers two callbacks in the engine's reward table. Each looks up the mission controller when
 * it runs, not at registration, so it reaches the one loaded then and does nothing if there is
 * none.
 */
#include "game/mission/mission_rewards.h"

#include "game/ads/mediation/reward_table.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/mission/level_managers.h"
#include "platform/engine/engine.h"

namespace pm {

void addMissionRewards(Engine& engine) {
  engine.extension<RewardTable>().add(S_Rewardedvideo::kRevive, [](Component& by) {
    if (Ref<LevelManagers> lm = by.engine().findObjectOfType<LevelManagers>()) lm->AfterTimerWatchVideo();
  });
  engine.extension<RewardTable>().addNoVideo([](Component& by) {
    if (Ref<LevelManagers> lm = by.engine().findObjectOfType<LevelManagers>()) lm->NoVideoShown();
  });
}

}  // namespace pm
