// Time-up, the revive and the no-video dialog.
#include <utility>

#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "game/mission/timer.h"
#include "kits/shooter/player_health.h"
#include "platform/engine/engine.h"

namespace pm {

namespace {
Ref<Timer> countdownOn(ObjRef levelss) {
  Ref<Timer> t = levelss->getComponent<Timer>();
  if (!t) throw SceneError("the object tagged LevelL has no countdown");
  return t;
}
}  // namespace

void LevelManagers::RewardedVideoDialogueShow(std::string check) {
  const bool destroyed = std::exchange(destroyed_, false);
  // Time-up or the robot's death while the complete panel is on its way: the mission is won, and
  // freezing now would hold that panel back for good.
  if (leaving_ || outcome_ == Outcome::Complete) return;
  // A failure already shown keeps its reason (the revive's time-out shows the same panel again).
  if (outcome_ != Outcome::Failed) failReason_ = destroyed ? FailReason::Destroyed : FailReason::TimeUp;
  Levelss = engine().findWithTag("LevelL");
  if (check == "Time") {
    RewardedTimerVideoDialogue->setActive(false);
    log("奖励游戏时长,已注释");
    LevelField();
  }
  log("冻结时间");
  // Disabling alone leaves its tick chain running (the robot's death comes between ticks), and
  // the revive would start a second one.
  Ref<Timer> countdown = countdownOn(Levelss);
  countdown->Halt();
  countdown->setEnabled(false);
  holds_ |= kFailed;
  engine().setTimeScale(0);
}

void LevelManagers::AfterTimerWatchVideo() {
  if (leaving_) return;
  reviveTimeBar->setFillAmount(1);
  if (robotHealth) robotHealth->Restore();
  tc = engine().findObjectOfType<Timer>();
  engine().setTimeScale(1);
  Levelss = engine().findWithTag("LevelL");
  RewardedTimerVideoDialogue->setActive(false);
  countdownOn(Levelss)->setEnabled(true);
  tc->revive();
  if (const MissionCatalogue& catalogue = missions(engine()); catalogue.has(uservalue)) {
    if (uservalue == 1) {
      log("350----vbosdho");
      engine().setTimeScale(1);
    }
    tc->Minutes = catalogue.row(uservalue).revive.minutes;
    tc->Seconds = catalogue.row(uservalue).revive.seconds;
    engine().setTimeScale(1);
    countdownOn(Levelss)->setEnabled(true);
  }
  // A revive after time-up gets the player back into the mission: the freeze still pending from
  // the failure would otherwise stop the game again 1.5 s later with no panel to leave by.
  CancelInvoke("fieldDelay");
  Levelfield->setActive(false);
  holds_ &= ~kFailed;
  if (outcome_ == Outcome::Failed) outcome_ = Outcome::None;
  // A revive that lands while paused waits for Resume, which turns the lights on.
  if (!(holds_ & kPaused)) setLights(true);
  resumeTime();
  if (wonWhileFailed_) {
    wonWhileFailed_ = false;
    onComplete();
  }
}

void LevelManagers::RobotHealthOut() {
  destroyed_ = true;
  RewardedVideoDialogueShow("Time");
}

void LevelManagers::OkButtonNoVideoAvailable() {
  // Time runs again until the failure's own freeze, 1.5 s from now, unless the game is paused.
  holds_ &= ~kFailed;
  NoVideoAvailableDialogue->setActive(false);
  resumeTime();
  RewardedTimerVideoDialogue->setActive(false);
  LevelField();
}

bool LevelManagers::noVideoShown() const {
  return NoVideoAvailableDialogue && NoVideoAvailableDialogue->activeSelf();
}

void LevelManagers::NoVideoShown() {
  if (leaving_) return;
  engine().setTimeScale(0);
}

}  // namespace pm
