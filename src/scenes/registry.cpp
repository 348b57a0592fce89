#include "scenes/registry.h"

#include "game/ads/channel/ad_empty.h"
#include "game/ads/mediation/s_ads.h"
#include "game/ads/mediation/s_ads_setting.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/avatar/shooter_rules.h"
#include "game/avatar/weapon_rows.h"
#include "game/menus/menu_rewards.h"
#include "game/mission/level_managers.h"
#include "game/mission/mission_rewards.h"
#include "game/traffic/s_traffic_manager.h"
#include "game/traffic/traffic_prefabs.h"
#include "platform/engine/engine.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm {

namespace {
// A tag's id is its place in registration order, after the engine's own.
constexpr const char* kGameTags[] = {
    // the channel's ad facade; the robot's skinned parts; the crosshair turns red on "Flesh"
    "CustomCanvas", "RobotGun",  "Missile",       "Gun1",        "Gun2",  "Flesh",
    "Roads",        kTrafficTag, "BulletCollide", "L1_Complete", "Count", "LevelL",
};
}  // namespace

void registerGameContent(Engine& engine) {
  for (const char* tag : kGameTags) engine.registerTag(tag);
  // A weapon's skin tags after them (those of the first weapons are in the list already).
  for (const WeaponRow& w : weaponRows()) {
    for (const WeaponModel& m : w.models) engine.registerTag(m.skinTag);
  }
  engine.registerTemplate(kPedestrianRagdoll, buildPedestrianRagdoll);
  gameplay::registerGameplayTemplates(engine, gameplay::Sounds{});
  connectShooterRules(engine);
  addMenuRewards(engine);
  addMissionRewards(engine);
}

void resetGameClassState() {
  AdEmpty::ResetClassState();
  LevelManagers::ResetClassState();
  S_Ads::ResetClassState();
  S_AdsSetting::ResetClassState();
  S_Rewardedvideo::ResetClassState();
  S_TrafficManager::ResetClassState();
}

}  // namespace pm
