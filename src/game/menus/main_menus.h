// The main menu ("MainMenu"): play goes on to robot selection through the facade's loading gate,
// exit asks for confirmation in a dialog whose yes button is the only way the game quits. Opening
// the menu resumes time and keeps the display awake from then on. Clearing the stored data asks
// first, in a dialog whose safe answer is No; its Yes erases (through the scene's binding) and a
// short notice says so. Rating the game and the store's other apps need a store app this host has
// not: those buttons say so for a moment rather than doing nothing.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class MainMenus : public Component {
  PM_COMPONENT(MainMenus)
 public:
  static constexpr int kNeverSleep = -1;  // the screen sleep time-out that keeps the display on

  static constexpr double kNoticeSeconds = 2;

  ObjRef ExitDialouge;
  ObjRef ClearDataDialog, ClearDataNotice;
  ObjRef Notice;  // "not available on this device", shown for kNoticeSeconds

  void Start() override;

  void onPlay();
  void onExit();
  void Yes();
  void No();
  void onClearData();
  void ClearDataNo();
  void ClearDataDone();
  void HideClearNotice();
  void onRateus();
  void onMoreApp();
  void HideNotice();
};

}  // namespace pm
