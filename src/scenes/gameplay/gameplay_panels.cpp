// The mission's panels over the HUD: complete, the campaign's ending, pause with its settings,
// failed with its revive, rate us, the revive timer and the no-video notice.
#include "game/ads/mediation/s_ads_triggers.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/mission/anim_func.h"
#include "game/mission/game_over.h"
#include "game/prefs_follower.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/common/settings_screen.h"
#include "scenes/gameplay/gameplay_hud_parts.h"

namespace pm::gameplay::hud {

namespace {
void completePanel(Engine& e, LevelManagers& lm, GameObject& hud) {
  GameObject& complete = panel(e, "LevelCompleteDialouge", hud.ref());
  dialogue(complete);
  heading(e, complete.ref(), "任务完成");
  lm.Result = label(e, "Result", complete.ref(), "").getComponent<Text>();
  style(bound(e, "Restart", complete.ref(), lm, "Restart", "重新开始"), UiIcon::Restart, UiRole::Secondary);
  style(bound(e, "Next", complete.ref(), lm, "Next", "下一关"), UiIcon::Next);
  style(bound(e, "MainMenu", complete.ref(), lm, "MainMenu", "主页"), UiIcon::Home, UiRole::Secondary);
  complete.addComponent<S_AdsOnEnable>().Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
  lm.LevelCompleteDialouge = complete.ref();
}

// The campaign's ending: the city at dusk behind a warm veil, the last mission's figures and a
// thank-you; its one way on is the usual complete panel.
void campaignEnding(Engine& e, LevelManagers& lm, GameObject& hud) {
  GameObject& ending = panel(e, "CampaignComplete", hud.ref());
  ending.getComponent<Image>()->color = {0.32f, 0.14f, 0.22f, 0.72f};
  pin(ending, 0.5f, 0.5f, 760, 360);
  heading(e, ending.ref(), "全部任务完成!").getComponent<Text>()->color = {1, 0.82f, 0.45f, 1};
  label(e, "Story", ending.ref(), "城市的街道又恢复了平静。");
  lm.CampaignStats = label(e, "Stats", ending.ref(), "").getComponent<Text>();
  label(e, "Thanks", ending.ref(), "感谢你的游玩, 警官!");
  style(bound(e, "Continue", ending.ref(), lm, "CampaignContinue", "继续"), UiIcon::Next);
  lm.CampaignComplete = ending.ref();
}

void pausePanel(Engine& e, LevelManagers& lm, GameObject& hud) {
  GameObject& pause = panel(e, "Pause_Dialouge_Box", hud.ref());
  dialogue(pause);
  heading(e, pause.ref(), "暂停");
  style(bound(e, "Resume", pause.ref(), lm, "Resume", "继续"), UiIcon::Play);
  style(bound(e, "Restart", pause.ref(), lm, "Restart", "重新开始"), UiIcon::Restart, UiRole::Secondary);
  style(bound(e, "MainMenu", pause.ref(), lm, "MainMenu", "主页"), UiIcon::Home, UiRole::Secondary);
  pause.addComponent<S_AdsOnEnable>().Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
  lm.Pause_Dialouge_Box = pause.ref();
  // The settings open over the pause panel (made after it, so drawn over it) and close back to it.
  Button& openSettings = button(e, "Settings", pause.ref(), "设置");
  style(openSettings, UiIcon::None, UiRole::Secondary);
  SettingsPanel& settings = ui::settingsScreen(e, hud, hud.ref());
  openSettings.bind(settings.self<Component>(), "Open");
  hud.addComponent<PrefsFollower>();
}

// Its revive plays a rewarded video, which the returned component shows.
S_Rewardedvideo& failedPanel(Engine& e, LevelManagers& lm, GameObject& hud) {
  GameObject& failed = panel(e, "Levelfield", hud.ref());
  dialogue(failed);
  heading(e, failed.ref(), "任务失败").getComponent<Text>()->color = {1, 0.45f, 0.4f, 1};
  lm.Reason = label(e, "Reason", failed.ref(), "").getComponent<Text>();
  style(bound(e, "Restart", failed.ref(), lm, "Restart", "重新开始"), UiIcon::Restart, UiRole::Secondary);
  style(bound(e, "MainMenu", failed.ref(), lm, "MainMenu", "主页"), UiIcon::Home, UiRole::Secondary);
  GameObject& revive = e.createObject("Revive", failed.ref());
  revive.addComponent<Image>();
  revive.addComponent<UiStyle>().icon = UiIcon::Play;
  label(e, "Text", revive.ref(), "看视频复活");
  S_Rewardedvideo& video = revive.addComponent<S_Rewardedvideo>();
  revive.addComponent<Button>().bind(video.self<Component>(), "ShowRewardedVideo",
                                     std::string(S_Rewardedvideo::kRevive));
  failed.addComponent<GameOver>();
  lm.Levelfield = failed.ref();
  return video;
}

void ratePanel(Engine& e, LevelManagers& lm, GameObject& hud) {
  GameObject& rate = panel(e, "Rate_us_Dialouge", hud.ref());
  dialogue(rate);
  bound(e, "RateUs", rate.ref(), lm, "rate_us", "评分");
  style(bound(e, "Later", rate.ref(), lm, "Later", "稍后"), UiIcon::None, UiRole::Secondary);
  lm.Rate_us_Dialouge = rate.ref();
}

// The revive's time running out, a bar that drains.
AnimFunc& reviveTimer(Engine& e, LevelManagers& lm, GameObject& hud) {
  GameObject& reviveDialog = panel(e, "RewardedTimerVideoDialogue", hud.ref());
  dialogue(reviveDialog);
  GameObject& bar = e.createObject("reviveTimeBar", reviveDialog.ref());
  lm.reviveTimeBar = bar.addComponent<Image>().self<Image>();
  bar.addComponent<Animator>();
  AnimFunc& drain = bar.addComponent<AnimFunc>();
  drain.RewardedVideoDialogue = reviveDialog.ref();
  lm.RewardedTimerVideoDialogue = reviveDialog.ref();
  return drain;
}

// Opened from the failed panel's revive (and the revive timer's), so it is made after them and
// lies over them.
void noVideoNotice(Engine& e, LevelManagers& lm, GameObject& hud, S_Rewardedvideo& video, AnimFunc& drain) {
  GameObject& noVideo = panel(e, "NoVideoAvailableDialogue", hud.ref());
  dialogue(noVideo);
  heading(e, noVideo.ref(), "暂无视频");
  style(bound(e, "OK", noVideo.ref(), lm, "OkButtonNoVideoAvailable", "OK"), UiIcon::Check);
  lm.NoVideoAvailableDialogue = noVideo.ref();
  video.NovideoAvlaible_Dialog = noVideo.ref();
  drain.NoVideoAvailableDialogue = noVideo.ref();
}
}  // namespace

void missionPanels(Engine& e, LevelManagers& lm, GameObject& hud) {
  completePanel(e, lm, hud);
  campaignEnding(e, lm, hud);
  pausePanel(e, lm, hud);
  S_Rewardedvideo& video = failedPanel(e, lm, hud);
  ratePanel(e, lm, hud);
  AnimFunc& drain = reviveTimer(e, lm, hud);
  noVideoNotice(e, lm, hud, video, drain);
}

}  // namespace pm::gameplay::hud
