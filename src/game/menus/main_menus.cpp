/*
 * Answers the main menu's buttons: play goes through the menu gate, yes quits the app, and the
 * others switch panels on or off. Each of the two notices is shown and then hidden by a delayed
 * Invoke that names its hiding method as a string. Renaming such a method therefore means changing
 * its op, its CancelInvoke and its Invoke together.
 */
#include "game/menus/main_menus.h"

#include "game/menus/menu_gate.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(MainMenus, ::pm::Component, [](auto& c) {
  c.op("onPlay", &MainMenus::onPlay);
  c.op("onExit", &MainMenus::onExit);
  c.op("Yes", &MainMenus::Yes);
  c.op("No", &MainMenus::No);
  c.op("onRateus", &MainMenus::onRateus);
  c.op("onMoreApp", &MainMenus::onMoreApp);
  c.op("onClearData", &MainMenus::onClearData);
  c.op("ClearDataNo", &MainMenus::ClearDataNo);
  c.op("ClearDataDone", &MainMenus::ClearDataDone);
  c.op("HideClearNotice", &MainMenus::HideClearNotice);
  c.op("HideNotice", &MainMenus::HideNotice);
})

void MainMenus::Start() {
  // The mission's pause or a panel may have left time frozen.
  engine().setTimeScale(1);
  engine().app().setSleepTimeout(kNeverSleep);
}

void MainMenus::onPlay() {
  menus::forward(menus::Screen::RobotSelection);
}

void MainMenus::onExit() {
  ExitDialouge->setActive(true);
}

void MainMenus::onRateus() {
  if (!Notice) return;
  Notice->setActive(true);
  // The pending hide is dropped so that every press gets the full time: pressed at 0 s and again
  // at 1.5 s, the notice goes at 3.5 s, not at 2 s.
  CancelInvoke("HideNotice");
  Invoke("HideNotice", kNoticeSeconds);
}

void MainMenus::onMoreApp() {
  onRateus();
}

void MainMenus::HideNotice() {
  if (Notice) Notice->setActive(false);
}

void MainMenus::Yes() {
  engine().app().quit();
}

void MainMenus::No() {
  ExitDialouge->setActive(false);
}

void MainMenus::onClearData() {
  ClearDataDialog->setActive(true);
}

void MainMenus::ClearDataNo() {
  ClearDataDialog->setActive(false);
}

// Swaps the question for the notice; it erases nothing itself.
void MainMenus::ClearDataDone() {
  ClearDataDialog->setActive(false);
  ClearDataNotice->setActive(true);
  CancelInvoke("HideClearNotice");
  Invoke("HideClearNotice", kNoticeSeconds);
}

void MainMenus::HideClearNotice() {
  ClearDataNotice->setActive(false);
}

}  // namespace pm
