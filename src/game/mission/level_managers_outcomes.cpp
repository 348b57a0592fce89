// Mission progress and outcomes: kills, completion, pause, the end panels and the ways out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/ads/channel/ad_empty.h"
#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "game/mission/timer.h"
#include "game/progress_keys.h"
#include "game/traffic/police_lights.h"
#include "platform/engine/engine.h"

namespace pm {

Ref<PoliceLights> LevelManagers::lights() const {
  Ref<PoliceLights> l = CarSoundon->getComponent<PoliceLights>();
  if (!l) throw SceneError("CarSoundon has no police lights");
  return l;
}

void LevelManagers::setLights(bool on) {
  lights()->activeLight = on;
}

void LevelManagers::resumeTime() {
  bool rewardRunning =
      AdEmpty::Instance && (AdEmpty::Instance->awaitingReward() || AdEmpty::Instance->dialogHoldsTime());
  engine().setTimeScale(panelsHoldTime() || rewardRunning ? 0 : 1);
}

bool LevelManagers::leave() {
  if (leaving_) return false;
  leaving_ = true;
  for (const char* freeze : {"CompleteTimescaledelay", "levelcomoletedilaouge", "fieldDelay"}) {
    CancelInvoke(freeze);
  }
  for (const Ref<Timer>& t : engine().findObjectsOfType<Timer>()) t->Halt();
  return true;
}

void LevelManagers::RobotKillCount(int x) {
  const MissionCatalogue& catalogue = missions(engine());
  if (!catalogue.has(uservalue)) return;
  at(CountTexts, uservalue - 1, "CountTexts")->setText(catalogue.counterText(x, uservalue));
  if (catalogue.completesAt(uservalue, x)) onComplete();
}

void LevelManagers::onComplete() {
  if (outcome_ == Outcome::Failed) {
    // The kill that reached the target is counted already and will not come again.
    wonWhileFailed_ = true;
    return;
  }
  outcome_ = Outcome::Complete;  // again in mission 1 when both goal triggers fire: same panel
  setLights(false);
  // Replaying an earlier mission must not lock again what was already unlocked.
  Settings& s = engine().settings();
  s.setInt(keys::UnlockLevels, std::max(s.getInt(keys::UnlockLevels), uservalue + 1));
  if (missions(engine()).has(uservalue) && uservalue <= 31) {
    const int won =
        static_cast<int>(static_cast<uint32_t>(s.getInt(keys::MissionsWon)) | (1u << (uservalue - 1)));
    if (won != s.getInt(keys::MissionsWon)) s.setInt(keys::MissionsWon, won);
  }
  Invoke("CompleteTimescaledelay", 2);
}

namespace {
std::string clock(double seconds) {
  int s = std::max(0, static_cast<int>(std::lround(seconds)));
  std::string ss = std::to_string(s % 60);
  return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}
}  // namespace

const char* LevelManagers::reasonText(FailReason r) {
  return r == FailReason::Destroyed ? "你的机器人被摧毁了" : "时间到了";
}

// The complete panel with what the mission came to; the first win of the last mission shows the
// campaign's ending over it first.
void LevelManagers::showResult() {
  if (!Result) return;
  Ref<Timer> countdown = engine().findObjectOfType<Timer>();
  std::string text =
      "剩余时间 " + (countdown ? countdown->label() : std::string()) + "    击毁 " + std::to_string(Count);
  if (Result->text() != text) Result->setText(text);
}

// The countdown may still tick in the frame that freezes time, after this runs: Update follows it.
void LevelManagers::Update() {
  if (LevelCompleteDialouge && LevelCompleteDialouge->activeSelf()) showResult();
}

void LevelManagers::showCompletePanel() {
  showResult();
  Settings& s = engine().settings();
  const bool last = uservalue == missions(engine()).count();
  if (last && CampaignComplete && s.getInt(keys::CampaignDone) == 0) {
    s.setInt(keys::CampaignDone, 1);
    if (CampaignStats)
      CampaignStats->setText("最后一关: 击毁 " + std::to_string(Count) + "    用时 " +
                             clock(engine().time() - playStart_));
    CampaignComplete->setActive(true);
    return;
  }
  LevelCompleteDialouge->setActive(true);
}

void LevelManagers::CampaignContinue() {
  if (!CampaignComplete->activeSelf()) return;
  CampaignComplete->setActive(false);
  LevelCompleteDialouge->setActive(true);
}

void LevelManagers::CompleteTimescaledelay() {
  if (leaving_) return;
  holds_ |= kComplete;
  log("冻结时间");
  showCompletePanel();
  engine().setTimeScale(0);
}

void LevelManagers::Pause() {
  if (leaving_) return;  // the loading gate counts game time: a pause now would stop it
  holds_ |= kPaused;
  setLights(false);
  Pause_Dialouge_Box->setActive(true);
  engine().setTimeScale(0);
}

// Back to what held before the pause: a panel that holds time keeps it frozen, and an end panel
// keeps the lights off.
void LevelManagers::Resume() {
  holds_ &= ~kPaused;
  setLights(!LevelCompleteDialouge->activeSelf() && !Levelfield->activeSelf());
  resumeTime();
  Pause_Dialouge_Box->setActive(false);
}

void LevelManagers::PauseDelay() {
  log("冻结时间");
  engine().setTimeScale(0);
}

void LevelManagers::Restart() {
  if (!leave()) return;
  log("重新开始按钮");
  AdEmpty::Instance->ADShowNative(true);
  setLights(true);
  Levelfield->setActive(false);
  LevelCompleteDialouge->setActive(false);
  engine().loadScene("GamePlay");
}

void LevelManagers::Next() {
  if (!leave()) return;
  log("下一步按钮");
  AdEmpty::Instance->ADShowNative(true);
  setLights(true);
  engine().setTimeScale(1);
  Settings& s = engine().settings();
  int stored = s.getInt(keys::LevelNo);
  s.setInt(keys::LevelNo, stored < missions(engine()).count() ? stored + 1 : 1);
  engine().loadScene("GamePlay");
}

void LevelManagers::MainMenu() {
  if (!leave()) return;
  log("暂停界面主页按钮/游戏失败界面主页按钮/游戏胜利界面主页按钮");
  AdEmpty::Instance->ADShowNative(false);
  setLights(true);
  engine().setTimeScale(1);
  AdEmpty& facade = *AdEmpty::Instance;
  Engine* e = &engine();
  facade.Input(facade.Loading2, [e] { e->loadScene("MainMenu"); });
}

void LevelManagers::rate_us() {
  Invoke("levelcomoletedilaouge", 2);
}

void LevelManagers::Later() {
  engine().setTimeScale(1);
  Invoke("levelcomoletedilaouge", 1);
}

void LevelManagers::levelcomoletedilaouge() {
  if (leaving_) return;
  holds_ |= kComplete;
  log("冻结时间");
  setLights(false);
  engine().setTimeScale(0);
  Rate_us_Dialouge->setActive(false);
  showCompletePanel();
}

void LevelManagers::LevelField() {
  if (outcome_ == Outcome::Complete) return;
  outcome_ = Outcome::Failed;
  setLights(false);
  if (Reason) Reason->setText(reasonText(failReason_));
  Levelfield->setActive(true);
  Invoke("fieldDelay", 1.5);
}

void LevelManagers::fieldDelay() {
  if (leaving_) return;
  holds_ |= kFailed;
  log("冻结时间");
  engine().setTimeScale(0);
}

void LevelManagers::CarSoundOn() {
  setLights(value1 != 0);
  value1 = value1 == 0 ? 1 : 0;
}

}  // namespace pm
