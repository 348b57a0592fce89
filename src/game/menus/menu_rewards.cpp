/*
 * Registers the level-unlock reward; its action looks the screen up when it runs, so nothing
 * happens to the stored count if none is found.
 */
#include "game/menus/menu_rewards.h"

#include "game/ads/mediation/reward_table.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/menus/level_selection.h"
#include "platform/engine/engine.h"

namespace pm {

void addMenuRewards(Engine& engine) {
  engine.extension<RewardTable>().add(S_Rewardedvideo::kLevelUnlocks, [](Component& by) {
    by.log("earncoins:");
    if (Ref<LevelSelection> ls = by.engine().findObjectOfType<LevelSelection>()) ls->unLockNectLevel();
  });
}

}  // namespace pm
