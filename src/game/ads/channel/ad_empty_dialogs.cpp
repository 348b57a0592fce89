// The facade's reward and loop dialogs, the loading-panel gate and the reward answer.
#include "game/ads/channel/ad_empty.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace pm {

namespace {
constexpr const char* kRewardDialogPath = "CustomCanvas/Panel/RewardDialog";
constexpr const char* kLoopDialogPath = "CustomCanvas/Panel/LoopDialog";
}  // namespace

// Found below the facade's object the first time, and its buttons wired then: the facade's tree
// survives scene loads, so this happens once per run and each press runs its handler once.
ObjRef AdEmpty::lookUpDialog(ObjRef& cache, const char* path, void (AdEmpty::*no)(), void (AdEmpty::*yes)()) {
  if (cache) return cache;
  GameObject& home = inst().gameObject();
  cache = home.find(path);
  if (!cache) throw SceneError(std::string("the facade has no ") + path);
  auto wire = [&](const char* button, void (AdEmpty::*handler)()) {
    ObjRef b = cache->find(button);
    if (!b) throw SceneError(std::string(path) + " has no " + button);
    Ref<Button> btn = b->getComponent<Button>();
    if (!btn) throw SceneError(std::string(path) + "/" + button + " is not a button");
    btn->addListener([handler] {
      if (Instance) (Instance.get()->*handler)();
    });
  };
  wire("Button_No", no);
  wire("Button_Yes", yes);
  return cache;
}

ObjRef AdEmpty::RewardDialog() {
  return inst().lookUpDialog(inst().rewardDialog, kRewardDialogPath, &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

ObjRef AdEmpty::LoopDialog() {
  return inst().lookUpDialog(inst().loopDialog, kLoopDialogPath, &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

Ref<Text> AdEmpty::DialogText() {
  ObjRef label = RewardDialog()->find("Text_Dialog");
  if (!label) throw SceneError("the reward dialog has no Text_Dialog");
  Ref<Text> text = label->getComponent<Text>();
  if (!text) throw SceneError("Text_Dialog has no text label");
  return text;
}

ObjRef AdEmpty::m_Canvas() {
  if (canvas) return canvas;
  canvas = gameObject().find("CustomCanvas");
  if (!canvas) canvas = engine().findWithTag("CustomCanvas");
  return canvas;
}

void AdEmpty::ShowRewardPanel(std::string dialog, Action action) {
  ShowRewardPanel(std::move(dialog), std::move(action), {});
}

void AdEmpty::ShowRewardPanel(std::string dialog, Action action, Ref<Component> requester) {
  AdEmpty& facade = inst();
  if (dialog.empty()) {
    facade.onReward = std::move(action);
    facade.requester_ = requester;
    facade.ADShowReward("Reward");
    return;
  }
  DialogText()->setText(dialog);
  RewardDialog()->setActive(true);
  facade.holdTimeForDialog();
  facade.onReward = std::move(action);
  facade.requester_ = requester;
}

void AdEmpty::ShowRewardPanel(std::string dialog) {
  AdEmpty& facade = inst();
  // The reward kinds this form knows ("观看广告增加金币" and the rest) grant nothing in this game.
  facade.onReward = [] {};
  facade.requester_ = {};
  DialogText()->setText(dialog);
  RewardDialog()->setActive(true);
  facade.holdTimeForDialog();
  facade.ADShowReward("Reward");
}

void AdEmpty::Btn_Yes() {
  // The screen that asked is gone (its dialog outlived it by a frame): nothing left to pay for.
  if (inst().requesterGone()) {
    inst().dropAbandonedRequest();
    return;
  }
  engine().setTimeScale(0);
  RewardDialog()->setActive(false);
  inst().dialogHoldsTime_ = false;
  inst().awaitingReward_ = true;
  inst().ADShowReward("Reward");
}

void AdEmpty::Btn_No() {
  RewardDialog()->setActive(false);
  inst().giveBackDialogTime();
  inst().ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
  engine().setTimeScale(0);
  LoopDialog()->setActive(false);
  inst().dialogHoldsTime_ = false;
  inst().onReward = [] {};
  inst().requester_ = {};
  inst().awaitingReward_ = true;
  inst().ADShowReward("Reward");
}

void AdEmpty::Btn_NoLoop() {
  LoopDialog()->setActive(false);
  inst().giveBackDialogTime();
  inst().ADShowChaPing();
}

void AdEmpty::Input(ObjRef LoadingPanle, Action action) {
  StartCoroutine(DelayShow(LoadingPanle, std::move(action)));
}

Routine AdEmpty::DelayShow(ObjRef LoadingPanle, Action action) {
  LoadingPanle->setActive(true);
  co_await WaitSeconds{1};
  if (action) action();
  co_await WaitSeconds{1};
  LoadingPanle->setActive(false);
}

void AdEmpty::ReceiveRewardFromAndroid(std::string rewardIndex) {
  bool failed = rewardIndex.find("fail") != std::string::npos;
  if (!failed && rewardIndex == "Reward" && Instance && Instance->onReward) {
    // Cleared before it runs, so an action that fails still counts as spent and the game resumes.
    Action reward = std::exchange(Instance->onReward, nullptr);
    // A requester whose scene is gone gets nothing, silently.
    bool gone = Instance->requesterGone();
    Instance->requester_ = {};
    if (!gone) engine().guarded(*this, "onReward", reward);
  }
  if (Instance) Instance->awaitingReward_ = false;
  engine().setTimeScale(Instance && Instance->timeHeld() ? 0 : 1);
}

// ---- who asked, and who holds time

bool AdEmpty::requesterGone() const {
  return requester_.id() && !requester_.alive();
}

void AdEmpty::dropAbandonedRequest() {
  if (rewardDialog && rewardDialog->activeSelf()) rewardDialog->setActive(false);
  // The screen whose time it held is gone; the next one sets its own.
  dialogHoldsTime_ = false;
  onReward = nullptr;
  requester_ = {};
}

// The requester's scene was unloaded: its open dialog closes and its action goes. An
// advertisement already being watched keeps its action until the answer, which then drops it.
void AdEmpty::Update() {
  if (Instance.get() != this || awaitingReward_ || !requesterGone()) return;
  dropAbandonedRequest();
}

void AdEmpty::holdTimeWhile(Ref<Component> owner, std::function<bool()> holds) {
  AdEmpty& facade = inst();
  facade.timeHolder_ = owner;
  facade.holdsTime_ = std::move(holds);
}

bool AdEmpty::timeHeld() {
  if (dialogHoldsTime_) return true;
  if (!timeHolder_ || !holdsTime_) return false;
  return holdsTime_();
}

void AdEmpty::holdTimeForDialog() {
  if (dialogHoldsTime_ || !timeHolder_) return;  // the menus' loading gates count game time
  dialogHoldsTime_ = true;
  scaleFound_ = engine().timeScale();
  engine().setTimeScale(0);
}

void AdEmpty::giveBackDialogTime() {
  if (!dialogHoldsTime_) return;
  dialogHoldsTime_ = false;
  engine().setTimeScale(scaleFound_);
}

}  // namespace pm
