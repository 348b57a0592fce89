/*
 * Binds the main menu's operations by name to their handlers: play moves on to robot selection,
 * exit opens a dialog that Yes and No answer, and the two link entries share one timed notice.
 * Start resets the engine state the menu relies on.
 */
#include "menus/main_menus.h"

#include "menus/menu_gate.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(MainMenus, ::pm::Component, [](auto& c) {
  c.op("onPlay", &MainMenus::onPlay);
  c.op("onExit", &MainMenus::onExit);
  c.op("Yes", &MainMenus::Yes);
  c.op("No", &MainMenus::No);
  c.op("onRateus", &MainMenus::onRateus);
  c.op("onMoreApp", &MainMenus::onMoreApp);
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
  // Drops the hide still pending from an earlier press, so the notice stays up for the full
  // kNoticeSeconds after the latest one.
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

}  // namespace pm
