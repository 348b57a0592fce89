/*
 * Registers the level-unlock reward; its callback looks up LevelSelection when the reward is
 * given, and unlocks nothing if there is none.
 */
#include "menus/menu_rewards.h"

#include "ads/mediation/reward_table.h"
#include "ads/mediation/s_rewardedvideo.h"
#include "menus/level_selection.h"
#include "platform/engine/engine.h"

namespace pm {

void addMenuRewards(Engine& engine) {
  engine.extension<RewardTable>().add(S_Rewardedvideo::kLevelUnlocks, [](Component& by) {
    by.log("earncoins:");
    if (Ref<LevelSelection> ls = by.engine().findObjectOfType<LevelSelection>()) ls->unLockNectLevel();
  });
}

}  // namespace pm
