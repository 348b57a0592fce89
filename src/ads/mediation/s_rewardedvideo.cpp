/*
 * Turns a request for a rewarded video into a payout once the video succeeds. ShowRewardedVideo
 * records the reward's name and the requesting component in class-wide state, so a later request
 * replaces an earlier one. RewardSuccess picks the payout from that name alone and does nothing
 * while it is empty.
 */
#include "ads/mediation/s_rewardedvideo.h"

#include "ads/mediation/s_ads.h"
#include "ads/mediation/s_ads_setting.h"
#include "menus/level_selection.h"
#include "mission/level_managers.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(S_Rewardedvideo, ::pm::Component, [](auto& c) {
  c.op("ShowRewardedVideo", &S_Rewardedvideo::ShowRewardedVideo);
  c.op("RewardSuccess", &S_Rewardedvideo::RewardSuccess);
})

std::string S_Rewardedvideo::Name;

void S_Rewardedvideo::ResetClassState() {
  Name.clear();
}

S_Rewardedvideo::~S_Rewardedvideo() {
  // The class-wide request must not outlive the engine that owns this button.
  Ref<S_Rewardedvideo>& requester = S_AdsSetting::reward_obj;
  // Matches both id and engine, so a request made since by another component stays in place.
  if (requester.id() == id() && requester.engine() == &engine()) requester = {};
}

void S_Rewardedvideo::ShowRewardedVideo(std::string RewardName) {
  Name = std::move(RewardName);
  S_AdsSetting::reward_obj = self<S_Rewardedvideo>();
  // NoVideoShown is reached only when the dialog is set as well; without one, a failed request
  // passes silently.
  if (!S_Ads::instance(engine()).ShowRewardedVideo() && NovideoAvlaible_Dialog) {
    NovideoAvlaible_Dialog->setActive(true);
    if (Ref<LevelManagers> mission = engine().findObjectOfType<LevelManagers>()) mission->NoVideoShown();
  }
}

void S_Rewardedvideo::RewardSuccess() {
  if (Name.empty()) return;
  lm = engine().findObjectOfType<LevelManagers>();
  ls = engine().findObjectOfType<LevelSelection>();
  if (Name == kLevelUnlocks) {
    log("earncoins:");
    if (ls) ls->unLockNectLevel();
  } else if (Name == kRevive) {
    if (lm) lm->AfterTimerWatchVideo();
  }
}

}  // namespace pm
