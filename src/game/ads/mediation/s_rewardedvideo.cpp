/*
 * Keeps a reward request in class-wide state until the SDK confirms it. ShowRewardedVideo records
 * the name and the button, and S_AdsSetting later calls RewardSuccess on that button.
 */
#include "game/ads/mediation/s_rewardedvideo.h"

#include "game/ads/mediation/reward_table.h"
#include "game/ads/mediation/s_ads.h"
#include "game/ads/mediation/s_ads_setting.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(S_Rewardedvideo, ::pm::Component, [](auto& c) {
  c.classWide(S_AdsSetting::reward_obj);  // the request goes with the button that made it
  c.op("ShowRewardedVideo", &S_Rewardedvideo::ShowRewardedVideo);
  c.op("RewardSuccess", &S_Rewardedvideo::RewardSuccess);
})

std::string S_Rewardedvideo::Name;

void S_Rewardedvideo::ResetClassState() {
  Name.clear();
}

void S_Rewardedvideo::ShowRewardedVideo(std::string RewardName) {
  // Name and button are recorded before the video is requested, so a reward validated during that
  // call already finds them.
  Name = std::move(RewardName);
  S_AdsSetting::reward_obj = self<S_Rewardedvideo>();
  if (!S_Ads::instance(engine()).ShowRewardedVideo() && NovideoAvlaible_Dialog) {
    NovideoAvlaible_Dialog->setActive(true);
    engine().extension<RewardTable>().noVideo(*this);
  }
}

void S_Rewardedvideo::RewardSuccess() {
  // Empty means no request has been made in this run.
  if (Name.empty()) return;
  engine().extension<RewardTable>().grant(Name, *this);  // another name grants nothing
}

}  // namespace pm
