// The channel ad facade: the one advertising front end of the app-store builds. It lives on a
// scene object that survives scene loads, learns the channel from the host once, applies the
// per-channel rules to native and interstitial advertisements, and holds the reward and loop
// dialogs, the loading-panel gate and the banner and native-ad switches. Game code reaches it
// through AdEmpty::Instance.
#pragma once

#include <functional>
#include <string>

#include "game/ads/channel/platform_name.h"
#include "platform/engine/engine_fwd.h"
#include "platform/ui/text.h"

namespace pm {

class AdEmpty : public Component {
  PM_COMPONENT(AdEmpty)
 public:
  using Action = std::function<void()>;

  // Class-wide state of the run.
  static Ref<AdEmpty> Instance;  // the single live facade
  static platformName platform;  // the channel; VIVO until the first facade reads the host's

  bool AdTag = false;
  float delayShowTime = 300;
  float loopShowTime = 30;
  ObjRef loopDialog, rewardDialog, canvas;  // cached dialog look-ups
  Action onReward;                          // the pending reward action
  ObjRef Loading1, Loading2;                // the loading panels, set in the scene

  void Awake() override;
  void Start() override;
  void Update() override;

  // Requests to the host, with the channel rules.
  void ADShowKaiPing();
  void ADShowBanner();
  void ADShowReward(std::string award);
  void ADShowNative(bool apply);
  void ADShowNative_IntervalTime();
  void ADShowNative_IntervalNumber();
  void ADShowChaPing();
  void ADShowQuit();
  void ADShowMoreExciting();
  void ADShowMobileType();
  void YinSiZhengCe();
  void SetAdTagToTrue() { AdTag = true; }
  platformName CurrentPlatform() const { return platform; }
  void Init() { AdTag = true; }
  void ShowLoopDialog();

  // The class-level forms: the bridge call of the same name, without any channel rule.
  void ADShowKaiPing_Static();
  void ADShowBanner_Static();
  void ADShowNative_Static();
  void ADShowNative_IntervalTime_Static();
  void ADShowNative_IntervalNumber_Static();
  void ADShowChaPing_Static();
  void ADShowQuit_Static();
  void ADShowMoreExciting_Static();
  void ADShowMobileType_Static();
  void YinSiZhengCe_Static();

  // Dialogs (found below the facade's object on first use, their buttons wired then).
  ObjRef RewardDialog();
  ObjRef LoopDialog();
  Ref<Text> DialogText();
  ObjRef m_Canvas();
  void ShowRewardPanel(std::string dialog, Action action);
  // The same for a component of a scene: when its scene is unloaded, its open dialog closes and
  // its action is dropped; an advertisement already being watched then resumes the game only.
  void ShowRewardPanel(std::string dialog, Action action, Ref<Component> requester);
  void ShowRewardPanel(std::string dialog);
  void Btn_Yes();
  void Btn_No();
  void Btn_YesLoop();
  void Btn_NoLoop();

  // The loading-panel gate: show the panel, 1 s of game time, the action, 1 s, hide the panel.
  void Input(ObjRef LoadingPanle, Action action);

  // The host's answer to a rewarded advertisement.
  void ReceiveRewardFromAndroid(std::string rewardIndex);

  // Between Yes and the host's answer the game stays frozen for the advertisement.
  bool awaitingReward() const { return inst().awaitingReward_; }
  // A reward or loop dialog is up in a mission, holding its time until the answer.
  bool dialogHoldsTime() const { return inst().dialogHoldsTime_; }
  // Something of the scene that keeps game time frozen while it is shown (the mission's panels):
  // the reward answer resumes the game only when `holds` says no. One holder at a time, a new one
  // replaces it; it ends with its owner.
  void holdTimeWhile(Ref<Component> owner, std::function<bool()> holds);

  // Switches for scene controls.
  void Btn_DisableShowBanner();
  void Btn_EnableShowBanner();
  void Btn_CloseNativeAd();

  // Test fixtures start each run afresh, as a new launch of the app would.
  static void ResetClassState();

 private:
  Routine DelayShow(ObjRef LoadingPanle, Action action);
  AdEmpty& inst();
  const AdEmpty& inst() const;
  bool requesterGone() const;
  void dropAbandonedRequest();
  bool timeHeld();

  Ref<Component> requester_;     // who asked for the pending action, when a scene component did
  bool awaitingReward_ = false;  // Yes pressed, the host has not answered yet
  Ref<Component> timeHolder_;
  std::function<bool()> holdsTime_;
  // A reward or loop dialog waiting for its answer in a mission (while a time holder is there)
  // holds game time at 0, so nothing can shoot a player who cannot move; No gives back the time
  // scale it found, Yes hands the freeze on to the advertisement.
  bool dialogHoldsTime_ = false;
  double scaleFound_ = 1;
  void holdTimeForDialog();
  void giveBackDialogTime();
  ObjRef lookUpDialog(ObjRef& cache, const char* path, void (AdEmpty::*no)(), void (AdEmpty::*yes)());
};

}  // namespace pm
